// What the page's Results panel asks the program (browser build only): the statistics of a
// journal and the merging of an import, by the same code as --stats and --import-results.
#include <string>

#include "platform/clock.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/journal.hpp"
#include "results/statistics.hpp"

namespace {

// The answer handed back, as a C string that lives until the next call.
std::string answer;

}  // namespace

// Each text comes as its UTF-8 bytes and their count.

// The statistics table of a whole journal's text as of the player's date, headed by it; a
// last line says how many lines could not be read, when any. A tab ends each cell of a
// table's row but the last, for the page to lay the cells out.
extern "C" [[gnu::used]] const char* kerval_results_statistics(const char* journal,
                                                               int journal_length) {
  const kerval::ClockReading now = kerval::clock_now();
  const std::int64_t today = kerval::player_day(now);
  const kerval::JournalReading reading =
      kerval::read_journal(std::string_view(journal, journal_length));
  answer =
      kerval::fill(
          kerval::tr("As of %s (UTC%s)"),
          {kerval::format_date(today), kerval::format_utc_offset(now.utc_offset_seconds)}) +
      "\n\n" +
      kerval::format_statistics(kerval::compute_statistics(reading.results, today), today, "\t");
  if (reading.unreadable > 0)
    answer +=
        "\n" +
        kerval::fill(kerval::tr_plural("%s line could not be read; it is kept as it is.",
                                       "%s lines could not be read; they are kept as they are.",
                                       static_cast<std::uint64_t>(reading.unreadable)),
                     {std::to_string(reading.unreadable)}) +
        "\n";
  return answer.c_str();
}

// Plans merging `incoming` into `journal`, one answer line each: "new LINE" to append,
// "refused WHY" per bad line, "whole WHY" when the text is no journal at all, and last
// "summary TEXT".
extern "C" [[gnu::used]] const char* kerval_results_import(const char* journal, int journal_length,
                                                           const char* incoming,
                                                           int incoming_length) {
  const kerval::JournalReading reading =
      kerval::read_journal(std::string_view(journal, journal_length));
  const kerval::ImportPlan plan =
      kerval::plan_import(reading.results, std::string_view(incoming, incoming_length));
  answer.clear();
  if (!plan.refused_whole.empty()) return (answer = "whole " + plan.refused_whole + "\n").c_str();
  for (std::string_view lines = plan.new_lines; !lines.empty();) {
    const std::size_t end = lines.find('\n');
    answer.append("new ").append(lines.substr(0, end + 1));
    lines.remove_prefix(end + 1);
  }
  for (const std::string& refusal : plan.refusals) answer += "refused " + refusal + "\n";
  answer += "summary " + kerval::import_summary(plan) + "\n";
  return answer.c_str();
}
