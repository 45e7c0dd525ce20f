// A whole journal: its text read into results, each once, and another journal merged into it.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "results/result_line.hpp"

namespace kerval {

// The longest line read as a result: far longer than any line kerval writes. A longer one is
// unreadable at once, without being taken apart.
inline constexpr std::size_t longest_result_line = 256;

// The results of a journal's text, in the order first met, identical ones once: two copies of
// a line (an import run twice at once, two tabs) are one result in every figure. How many
// lines were not read (they stay in the journal as they are). Empty lines are no lines.
struct JournalReading {
  std::vector<Result> results;
  int unreadable = 0;
};

// Reads the lines of a journal's text: split at newlines, a carriage return before one
// dropped, a last line without its newline read too.
JournalReading read_journal(std::string_view text);

// The refusals an import keeps word for word; the rest are counted.
inline constexpr std::size_t told_refusals = 20;

// What merging a text into a journal comes to.
struct ImportPlan {
  std::string new_lines;      // to append: whole lines in the text's order, each written afresh
                              // and ending in a newline
  std::size_t new_count = 0;  // how many lines new_lines holds
  std::vector<std::string> refusals;  // "line 3: why", for the first told_refusals bad lines
  std::size_t refused = 0;            // every bad line, those told and the rest
  std::size_t duplicates = 0;         // results the journal (or the text before) already had
  std::string refused_whole;          // non-empty: the text is no journal at all (binary)
};

// Plans merging `text` into a journal that holds `existing`: every result not there yet,
// every bad line refused with its reason, in time linear in the lines. Nothing of the text is
// taken when it holds a NUL byte: that is a binary file, not a journal.
ImportPlan plan_import(std::span<const Result> existing, std::string_view text);

// The sentence that sums an import up, e.g. "imported 3 results; 1 was already there; 2 lines
// refused".
std::string import_summary(const ImportPlan& plan);

}  // namespace kerval
