// The command lines that work on the player's results and end without opening a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "results/journal.hpp"

namespace kerval {

// Whether the player was told of the journal's unreadable lines: once in a program's run.
inline bool unreadable_lines_told = false;

// The journal's results; lines that cannot be read are skipped, and the player is told how
// many once in the program's run. An error text when the journal cannot be read at all.
struct WholeJournal {
  JournalReading reading;
  std::string error;
};
WholeJournal read_whole_journal();

// --stats: prints the statistics on standard output; the exit status.
int print_statistics();

// --share [DATE]: prints the share text of each game's daily puzzle of that date (today when
// none) that the journal holds, on standard output; the exit status, 1 when it holds none.
int print_share_texts(std::optional<std::int64_t> day);

// --import-results FILE: merges FILE into the journal, telling each refused line on standard
// error and the sum on standard output; the exit status.
int import_results(const std::string& file);

}  // namespace kerval
