// Reading a journal's lines and merging another journal without duplicates.
#include "results/journal.hpp"

#include <algorithm>

namespace kerval {

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

JournalReading read_journal(std::span<const std::string> lines) {
  JournalReading reading;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    ResultReading result = read_result_line(line);
    if (result.result)
      reading.results.push_back(*result.result);
    else
      ++reading.unreadable;
  }
  return reading;
}

ImportPlan plan_import(std::span<const Result> existing, std::string_view text) {
  ImportPlan plan;
  if (text.find('\0') != std::string_view::npos) {
    plan.refused_whole = "it is a binary file, not a journal of results";
    return plan;
  }
  std::vector<Result> known(existing.begin(), existing.end());
  const std::vector<std::string> lines = split_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const ResultReading reading = read_result_line(lines[i]);
    if (!reading.result) {
      plan.refusals.push_back("line " + std::to_string(i + 1) + ": " + reading.reason);
    } else if (std::find(known.begin(), known.end(), *reading.result) != known.end()) {
      ++plan.duplicates;
    } else {
      known.push_back(*reading.result);
      plan.new_lines.push_back(format_result_line(*reading.result));
    }
  }
  return plan;
}

std::string import_summary(const ImportPlan& plan) {
  auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return "imported " + count(plan.new_lines.size(), "result", "results") + "; " +
         count(static_cast<std::size_t>(plan.duplicates), "was", "were") + " already there; " +
         count(plan.refusals.size(), "line", "lines") + " refused";
}

}  // namespace kerval
