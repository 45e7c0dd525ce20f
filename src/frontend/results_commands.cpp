// --stats and --import-results: the journal read, shown or merged into, no display opened.
#include "frontend/results_commands.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/clock.hpp"
#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/statistics.hpp"

namespace kerval {

namespace {

// The biggest file taken for an import: far more results than a lifetime of play.
constexpr std::size_t largest_import = 64 << 20;

// Reads a whole file to import; an error text when it is none to read.
std::string read_import_file(const std::string& file, std::string& text) {
  const std::string name = quoted_text(file);
  auto failure = [&name](int error) {
    if (error == EISDIR) return name + " is a directory, not a file of results";
    return "cannot read " + name + ": " + std::strerror(error);
  };
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return failure(errno);
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    text.append(buffer, got);
    if (text.size() > largest_import) {
      std::fclose(stream);
      return name + " is too large for a file of results";
    }
  }
  const int error = std::ferror(stream) ? errno : 0;
  std::fclose(stream);
  return error != 0 ? failure(error) : std::string();
}

}  // namespace

WholeJournal read_whole_journal() {
  const JournalText stored = read_journal_text();
  WholeJournal journal{read_journal(split_lines(stored.text)), stored.error};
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
  if (journal_place().empty()) {
    return print_checked(
               "kerval: no results are kept: neither XDG_DATA_HOME nor HOME names a folder\n")
               ? 0
               : 1;
  }
  const auto& results = journal.reading.results;
  std::string text = "Results in " + journal_place() + " as of " + format_date(today) +
                     " (UTC)\n\n" + format_statistics(compute_statistics(results, today), today);
  return print_checked(text) ? 0 : 1;
}

int import_results(const std::string& file) {
  std::string text;
  if (const std::string error = read_import_file(file, text); !error.empty()) {
    tell_error("--import-results: " + error);
    return 2;
  }
  const WholeJournal journal = read_whole_journal();
  if (!journal.error.empty()) {
    tell_error("--import-results: " + journal.error);
    return 1;
  }
  const ImportPlan plan = plan_import(journal.reading.results, text);
  if (!plan.refused_whole.empty()) {
    tell_error("--import-results: " + quoted_text(file) + ": " + plan.refused_whole);
    return 2;
  }
  for (const std::string& refusal : plan.refusals) tell_error(quoted_text(file) + " " + refusal);
  std::size_t kept = 0;
  for (const std::string& line : plan.new_lines) {
    if (!append_journal_line(line)) break;
    ++kept;
  }
  if (kept < plan.new_lines.size()) {
    tell_error("--import-results: " + std::to_string(kept) + " of " +
               std::to_string(plan.new_lines.size()) + " new results were kept");
    return 1;
  }
  if (!print_checked("kerval: " + import_summary(plan) + " (journal " + journal_place() + ")\n"))
    return 1;
  return plan.refusals.empty() ? 0 : 1;
}

}  // namespace kerval
