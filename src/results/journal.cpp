// Reading a journal's text into results, each once, and merging another journal without
// duplicates, both in time linear in the lines.
#include "results/journal.hpp"
#include "platform/translation.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace kerval {

namespace {

// Results each once, in the order first met. Each result is found by a hash of its line as
// kerval writes it, so that equal results meet whatever the text they were read from, and
// compared whole, so that two lines of one hash stay two results.
class ResultSet {
 public:
  // True when the result was not there and is now.
  bool insert(const Result& result, std::string_view line) {
    const std::uint64_t hash = std::hash<std::string_view>{}(line);
    if (2 * (results_.size() + 1) > slots_.size()) grow();
    std::size_t slot = hash & (slots_.size() - 1);
    for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
      const std::size_t index = slots_[slot] - 1;
      if (hashes_[index] == hash && results_[index] == result) return false;
    }
    slots_[slot] = static_cast<std::uint32_t>(results_.size() + 1);
    results_.push_back(result);
    hashes_.push_back(hash);
    return true;
  }

  bool insert(const Result& result) { return insert(result, format_result_line(result)); }

  std::vector<Result> take() { return std::move(results_); }

 private:
  // Twice the slots, at least 1024; every result placed again by its kept hash.
  void grow() {
    std::vector<std::uint32_t> slots(std::max<std::size_t>(1024, 2 * slots_.size()), 0);
    for (std::size_t index = 0; index < hashes_.size(); ++index) {
      std::size_t slot = hashes_[index] & (slots.size() - 1);
      while (slots[slot] != 0) slot = (slot + 1) & (slots.size() - 1);
      slots[slot] = static_cast<std::uint32_t>(index + 1);
    }
    slots_ = std::move(slots);
  }

  std::vector<Result> results_;
  std::vector<std::uint64_t> hashes_;  // of each result's line, for growing without writing it
  // 0 free, else a result's index + 1; a journal within its size limit holds far fewer than
  // 2^32 results.
  std::vector<std::uint32_t> slots_;
};

// Calls see(number, line) for each line of the text, numbered from 1, without its newline or a
// carriage return before it; a last line without a newline is one too.
template <typename See>
void for_each_line(std::string_view text, See see) {
  for (std::size_t number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    see(number, line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// A line's result, or why it is none; a line too long for a result is not taken apart.
ResultReading read_line(std::string_view line) {
  if (line.size() > longest_result_line)
    return {std::nullopt, fill(tr("it is %s bytes long, longer than any result line"),
                               {std::to_string(line.size())})};
  return read_result_line(line);
}

}  // namespace

JournalReading read_journal(std::string_view text) {
  JournalReading reading;
  ResultSet results;
  for_each_line(text, [&](std::size_t, std::string_view line) {
    if (line.empty()) return;
    const ResultReading result = read_line(line);
    if (result.result)
      results.insert(*result.result);
    else
      ++reading.unreadable;
  });
  reading.results = results.take();
  return reading;
}

ImportPlan plan_import(std::span<const Result> existing, std::string_view text) {
  ImportPlan plan;
  if (text.find('\0') != std::string_view::npos) {
    plan.refused_whole = tr("it is a binary file, not a journal of results");
    return plan;
  }
  ResultSet known;
  for (const Result& result : existing) known.insert(result);
  for_each_line(text, [&](std::size_t number, std::string_view line) {
    if (line.empty()) return;
    const ResultReading reading = read_line(line);
    if (!reading.result) {
      if (plan.refused++ < told_refusals)
        plan.refusals.push_back(fill(tr("line %s: %s"), {std::to_string(number), reading.reason}));
      return;
    }
    const std::string written = format_result_line(*reading.result);
    if (!known.insert(*reading.result, written)) {
      ++plan.duplicates;
      return;
    }
    plan.new_lines.append(written).append("\n");
    ++plan.new_count;
  });
  return plan;
}

std::string import_summary(const ImportPlan& plan) {
  // Three counts, each with its own plural: one message each, put together.
  return fill(tr("%s; %s; %s"),
              {fill(tr_plural("imported %s result", "imported %s results", plan.new_count),
                    {std::to_string(plan.new_count)}),
               fill(tr_plural("%s was already there", "%s were already there", plan.duplicates),
                    {std::to_string(plan.duplicates)}),
               fill(tr_plural("%s line refused", "%s lines refused", plan.refused),
                    {std::to_string(plan.refused)})});
}

}  // namespace kerval
