// The command lines that work on the player's results and end without opening a display.
#pragma once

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

// --import-results FILE: merges FILE into the journal, telling each refused line on standard
// error and the sum on standard output; the exit status.
int import_results(const std::string& file);

}  // namespace kerval
