// A finished puzzle's result: one line appended to the journal, a daily one's share text told.
#include "frontend/results_record.hpp"

#include <algorithm>
#include <optional>

#include "frontend/results_commands.hpp"
#include "platform/clock.hpp"
#include "platform/journal_storage.hpp"
#include "puzzle/daily.hpp"
#include "results/journal.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {

void start_result(PuzzleCode code) {
  result_code = code;
  result_started = clock_now().unix_seconds;
}

void record_result(Outcome outcome) {
  const std::time_t ended = clock_now().unix_seconds;
  const std::int64_t today = utc_day(ended);
  Result result{ended, result_code, daily_day_of(result_code, today), outcome,
                ended > result_started ? ended - result_started : 0};
  append_journal_line(format_result_line(result));
  if (!result.daily) return;
  // The streak from what the journal holds now; kept or not, this result counts.
  std::vector<Result> results = read_whole_journal().reading.results;
  if (std::find(results.begin(), results.end(), result) == results.end()) results.push_back(result);
  show_share_text(share_text(result, daily_streak(results, result.code.variant, today).current));
}

}  // namespace kerval
