// A whole journal: its lines read into results, and another journal merged into it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal_storage.hpp"
#include "results/result_line.hpp"

namespace kerval {

// The results of a journal's lines, in the journal's order, and how many lines were not read
// (they stay in the journal as they are). Empty lines are no lines.
struct JournalReading {
  std::vector<Result> results;
  int unreadable = 0;
};

// The lines of a text: split at newlines, a carriage return before one dropped, a last line
// without its newline kept.
std::vector<std::string> split_lines(std::string_view text);

// Reads the lines of a journal (without their newlines).
JournalReading read_journal(std::span<const std::string> lines);

// What merging a text into a journal comes to.
struct ImportPlan {
  std::vector<std::string> new_lines;  // to append, in the text's order, each written afresh
  std::vector<std::string> refusals;   // "line 3: why", one per bad line
  int duplicates = 0;                  // results the journal (or the text before) already had
  std::string refused_whole;           // non-empty: the text is no journal at all (binary)
};

// Plans merging `text` into a journal that holds `existing`: every result not there yet,
// every bad line refused with its reason. Nothing of the text is taken when it holds a NUL
// byte: that is a binary file, not a journal.
ImportPlan plan_import(std::span<const Result> existing, std::string_view text);

// The sentence that sums an import up, e.g. "imported 3 results; 1 already there; 2 lines
// refused".
std::string import_summary(const ImportPlan& plan);

}  // namespace kerval
