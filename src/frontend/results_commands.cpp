// --stats and --import-results: the journal read, shown or merged into, no display opened.
#include "frontend/results_commands.hpp"

#include "platform/bounded_file.hpp"
#include "platform/clock.hpp"
#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/statistics.hpp"

namespace kerval {

WholeJournal read_whole_journal() {
  const JournalText text = read_journal_text();
  WholeJournal journal{read_journal(text.text), text.error};
  if (journal.reading.unreadable > 0 && !unreadable_lines_told) {
    unreadable_lines_told = true;
    const int n = journal.reading.unreadable;
    warn_about_journal(std::to_string(n) + (n == 1 ? " line" : " lines") + " of " +
                       journal_place() + " could not be read and " + (n == 1 ? "was" : "were") +
                       " skipped; the journal keeps " + (n == 1 ? "it" : "them") + " as " +
                       (n == 1 ? "it is" : "they are"));
  }
  return journal;
}

int print_statistics() {
  const WholeJournal journal = read_whole_journal();
  if (!journal.error.empty()) {
    tell_error("--stats: " + journal.error);
    return 1;
  }
  const std::int64_t today = utc_day(clock_now().unix_seconds);
  std::string place = " in " + journal_place();
  if (journal_place().empty()) {
    warn_about_journal("no results are kept: neither XDG_DATA_HOME nor HOME names a folder");
    place.clear();
  }
  const std::string text =
      "Results" + place + " as of " + format_date(today) + " (UTC)\n\n" +
      format_statistics(compute_statistics(journal.reading.results, today), today);
  return print_checked(text) ? 0 : 1;
}

int import_results(const std::string& file) {
  const std::string name = quoted_text(file);
  const FileText read = read_regular_file(file, largest_journal_text);
  if (!read.refusal.empty()) {
    tell_error("--import-results: " + name + " " + read.refusal);
    return 2;
  }
  const WholeJournal journal = read_whole_journal();
  if (!journal.error.empty()) {
    tell_error("--import-results: " + journal.error);
    return 1;
  }
  const ImportPlan plan = plan_import(journal.reading.results, read.text);
  if (!plan.refused_whole.empty()) {
    tell_error("--import-results: " + name + ": " + plan.refused_whole);
    return 2;
  }
  for (const std::string& refusal : plan.refusals) tell_error(name + " " + refusal);
  if (plan.refused > plan.refusals.size())
    tell_error(name + ": " + std::to_string(plan.refused - plan.refusals.size()) +
               " more lines refused");
  const std::size_t kept = plan.new_count == 0 ? 0 : append_journal_lines(plan.new_lines);
  if (kept < plan.new_count) {
    tell_error("--import-results: " + std::to_string(kept) + " of " +
               std::to_string(plan.new_count) + " new results were kept");
    return 1;
  }
  if (!print_checked("kerval: " + import_summary(plan) + " (journal " + journal_place() + ")\n"))
    return 1;
  return plan.refused == 0 ? 0 : 1;
}

}  // namespace kerval
