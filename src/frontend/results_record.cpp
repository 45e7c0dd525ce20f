// A finished puzzle's result: one line appended to the journal, a daily one's share text told.
#include "frontend/results_record.hpp"

#include <algorithm>
#include <optional>

#include "frontend/results_commands.hpp"
#include "platform/journal.hpp"
#include "puzzle/daily.hpp"
#include "results/journal.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {

namespace {

PuzzleCode started_code{};
std::time_t started_at = 0;

}  // namespace

void start_result(PuzzleCode code) {
  started_code = code;
  started_at = result_clock();
}

void record_result(Outcome outcome) {
  const std::time_t ended = result_clock();
  const std::int64_t today = utc_day(ended);
  Result result{ended, started_code, daily_day_of(started_code, today), outcome,
                ended > started_at ? ended - started_at : 0};
  append_journal_line(format_result_line(result));
  if (!result.daily) return;
  // The streak from what the journal holds now; kept or not, this result counts.
  std::vector<Result> results = read_whole_journal().reading.results;
  if (std::find(results.begin(), results.end(), result) == results.end()) results.push_back(result);
  show_share_text(share_text(result, daily_streak(results, result.code.variant, today).current));
}

}  // namespace kerval
