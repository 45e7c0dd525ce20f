// --stats and --import-results: the journal read, shown or merged into, no display opened.
#include "frontend/results_commands.hpp"

#include "platform/bounded_file.hpp"
#include "platform/clock.hpp"
#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {

// Reads the results journal and serves the three command lines that show it, share from it or
// merge a file into it. Each command starts from one journal reading and gives up with status 1
// when that reading carries an error text. Results then pass through the statistics, share or
// import helpers, and the text goes out through print_checked, whose failure also makes the status
// 1. The flag unreadable_lines_told is shared by the whole run, so later readings, such as those
// after a daily verdict, do not repeat the warning.
WholeJournal read_whole_journal() {
  const JournalText text = read_journal_text();
  WholeJournal journal{read_journal(text.text), text.error};
  if (journal.reading.unreadable > 0 && !unreadable_lines_told) {
    unreadable_lines_told = true;
    const int n = journal.reading.unreadable;
    warn_about_journal(
        fill(tr_plural("%s line of %s could not be read and was skipped; the journal keeps it "
                       "as it is",
                       "%s lines of %s could not be read and were skipped; the journal keeps "
                       "them as they are",
                       static_cast<std::uint64_t>(n)),
             {std::to_string(n), journal_place()}));
  }
  return journal;
}

int print_statistics() {
  const WholeJournal journal = read_whole_journal();
  if (!journal.error.empty()) {
    tell_error("--stats: " + journal.error);
    return 1;
  }
  const ClockReading now = clock_now();
  const std::int64_t today = player_day(now);
  // TRANSLATORS: the journal's place, today's date and the zone's offset, e.g. "+09:00".
  std::string heading =
      fill(tr("Results in %s as of %s (UTC%s)"),
           {journal_place(), format_date(today), format_utc_offset(now.utc_offset_seconds)});
  // With no place to name, the first heading would have a gap after "Results in", so it is
  // replaced. The statistics are still printed.
  if (journal_place().empty()) {
    // TRANSLATORS: why the system gives the journal no place, e.g. "neither XDG_DATA_HOME nor
    // HOME names a folder".
    warn_about_journal(fill(tr("no results are kept: %s"), {journal_place_problem()}));
    heading = fill(tr("Results as of %s (UTC)"), {format_date(today)});
  }
  const std::string text =
      heading + "\n\n" +
      format_statistics(compute_statistics(journal.reading.results, today), today);
  return print_checked(text) ? 0 : 1;
}

int print_share_texts(std::optional<std::int64_t> day) {
  const WholeJournal journal = read_whole_journal();
  if (!journal.error.empty()) {
    tell_error("--share: " + journal.error);
    return 1;
  }
  // Today is kept apart from the date asked for, because the share text takes both.
  const std::int64_t today = player_day(clock_now());
  const std::int64_t date = day.value_or(today);
  std::string text;
  for (Variant game : all_variants)
    text += daily_share_text(journal.reading.results, game, date, today);
  // Games add to one text, so this is reached only when none of them gave anything; a single
  // game's text is enough to succeed.
  if (text.empty()) {
    tell_error("--share: " + fill(tr("no daily puzzle of %s is in the results (%s)"),
                                  {format_date(date), journal_place()}));
    return 1;
  }
  return print_checked(text) ? 0 : 1;
}

// Status 2 means the file itself was refused, before anything is appended; status 1 means the
// journal failed, lines were refused or the output could not be written.
int import_results(const std::string& file) {
  const std::string name = quoted_text(file);
  const FileText read = read_regular_file(file, largest_journal_text);
  if (!read.refusal.empty()) {
    tell_error("--import-results: " + name + " " + read.refusal);
    return 2;
  }
  // Taken before the reading and alive until return, so it spans the reading, the plan made from
  // it and the append.
  const JournalHold hold;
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
  // The plan may count more refusals than it words: 25 refused with 20 worded tells of 5 more. The
  // test also keeps the unsigned subtraction from wrapping.
  if (plan.refused > plan.refusals.size())
    tell_error(name + ": " +
               fill(tr_plural("%s more line refused", "%s more lines refused",
                              plan.refused - plan.refusals.size()),
                    {std::to_string(plan.refused - plan.refusals.size())}));
  const std::size_t kept = plan.new_count == 0 ? 0 : append_journal_lines(plan.new_lines);
  // Keeping 3 of 5 ends here without the summary; with nothing new, 0 < 0 is false and the summary
  // follows.
  if (kept < plan.new_count) {
    tell_error("--import-results: " +
               fill(tr_plural("%s of %s new result was kept", "%s of %s new results were kept",
                              plan.new_count),
                    {std::to_string(kept), std::to_string(plan.new_count)}));
    return 1;
  }
  if (!print_checked(
          "kerval: " + fill(tr("%s (journal %s)"), {import_summary(plan), journal_place()}) + "\n"))
    return 1;
  // Refused lines give 1 even though the new results are already in the journal.
  return plan.refused == 0 ? 0 : 1;
}

}  // namespace kerval
