// libFuzzer target: an import. The first byte splits the rest into the journal's text and the
// text imported. Every non-empty line is taken, a duplicate or refused, each new line reads
// back as a result the journal did not hold, and importing the same text again takes nothing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reader_checks.hpp"
#include "results/journal.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kerval;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.size() * data[0] / 255;
  const std::string_view journal = rest.substr(0, split), text = rest.substr(split);
  const JournalReading reading = read_journal(journal);
  const ImportPlan plan = plan_import(reading.results, text);
  for (const std::string& refusal : plan.refusals) fuzz::expect_printable(refusal);
  fuzz::expect_printable(plan.refused_whole);
  fuzz::expect_printable(import_summary(plan));
  if (!plan.refused_whole.empty()) {
    fuzz::expect(text.find('\0') != std::string_view::npos, "a text refused whole without a NUL");
    return 0;
  }
  std::size_t lines = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    const std::size_t length =
        end - start - (end > start && end < text.size() && text[end - 1] == '\r');
    lines += length > 0;
    start = end + 1;
  }
  fuzz::expect(plan.new_count + plan.duplicates + plan.refused == lines,
               "lines neither taken, nor duplicates, nor refused");
  fuzz::expect(plan.refusals.size() == std::min(plan.refused, told_refusals),
               "refusals told other than the first ones");
  const JournalReading taken = read_journal(plan.new_lines);
  fuzz::expect(taken.unreadable == 0 && taken.results.size() == plan.new_count,
               "new lines that are not each a new result", plan.new_lines);
  for (const Result& result : taken.results)
    fuzz::expect(
        std::find(reading.results.begin(), reading.results.end(), result) == reading.results.end(),
        "a result taken that the journal held", format_result_line(result));
  std::vector<Result> merged = reading.results;
  merged.insert(merged.end(), taken.results.begin(), taken.results.end());
  fuzz::expect(plan_import(merged, text).new_count == 0, "a second import that takes more");
  return 0;
}
