// A puzzle's result: one line appended to the journal, a daily one's share text told, shown in
// the title and offered to the clipboard.
#include "frontend/results_record.hpp"

#include <algorithm>
#include <vector>

#include "frontend/results_commands.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/journal_storage.hpp"
#include "platform/keyboard.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/journal.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {

namespace {

// The result of the puzzle now played, ended now.
Result result_now(Outcome outcome) {
  const ClockReading now = clock_now();
  // The journal keeps whole minutes; no zone in use has seconds in its offset.
  return {now.unix_seconds,
          result_code,
          result_daily,
          outcome,
          std::max<std::int64_t>(now.unix_seconds - result_started, 0),
          now.utc_offset_seconds / 60 * 60};
}

// The journal's results with `result` among them: kept or not, it counts.
std::vector<Result> results_with(const Result& result) {
  std::vector<Result> results = read_whole_journal().reading.results;
  if (std::find(results.begin(), results.end(), result) == results.end()) results.push_back(result);
  return results;
}

}  // namespace

void start_result(PuzzleCode code, std::optional<std::int64_t> daily_of) {
  const ClockReading now = clock_now();
  result_code = code;
  result_daily = daily_of ? daily_of : daily_day_of(code, player_day(now));
  result_started = now.unix_seconds;
  kept_result.reset();
  if (!result_daily) return;
  std::optional<DailyOpening>& opening = daily_openings[static_cast<int>(code.variant)];
  if (opening && opening->day == *result_daily)
    result_started = opening->started;
  else
    opening = DailyOpening{*result_daily, now.unix_seconds};
}

void keep_revealed_result() {
  if (kept_result) return;
  kept_result = result_now(Outcome::Revealed);
  daily_openings[static_cast<int>(result_code.variant)].reset();
  append_journal_line(format_result_line(*kept_result));
}

void record_result(Outcome outcome) {
  // A puzzle whose solution Enter showed has its result already, from that moment.
  const Result result = kept_result ? *kept_result : result_now(outcome);
  if (!kept_result) append_journal_line(format_result_line(result));
  kept_result = result;
  if (!result.daily) return;
  daily_openings[static_cast<int>(result_code.variant)].reset();
  const Variant game = result.code.variant;
  const std::vector<Result> results = results_with(result);
  const std::int64_t today = player_day(clock_now());
  const std::optional<Result> first = daily_result(results, game, *result.daily);
  const std::string share = daily_share_text(results, game, *result.daily, today);
  show_share_text(share);
  const std::string date = format_date(*result.daily);
  const std::string when = streak_words(*first, daily_streak(results, game, today).current);
  if (*first != result)
    // TRANSLATORS: the program's title, the date, the game, how this replay went, how the
    // day's first play went and its streak or the day it was played.
    verdict_title = fill(tr("%s: daily %s %s replayed: %s; the day's result stays %s, %s"),
                         {program_title, date, variant_name_shown(game), outcome_words(result),
                          outcome_words(*first), when});
  else
    // TRANSLATORS: the program's title, the date, the game, how it went, then the streak or
    // the day it was played.
    verdict_title =
        fill(tr("%s: daily %s %s: %s, %s"),
             {program_title, date, variant_name_shown(game), outcome_words(result), when});
  set_window_title(verdict_title);
  offered_share_text = share;
  copy_key_pressed = copy_share_text;
}

void end_result() {
  offered_share_text.clear();
  verdict_title.clear();
  copy_key_pressed = nullptr;
}

void copy_share_text() {
  if (offered_share_text.empty()) return;
  const bool copied = copy_to_clipboard(offered_share_text);
  set_window_title(verdict_title + (copied ? tr(" \u2014 share text copied")
                                           : tr(" \u2014 the share text could not be copied")));
}

}  // namespace kerval
