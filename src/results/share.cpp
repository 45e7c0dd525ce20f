// The share text of a daily result.
#include "results/share.hpp"

#include "board/board.hpp"
#include "platform/translation.hpp"
#include "results/dates.hpp"
#include "results/statistics.hpp"

namespace kerval {

std::string outcome_words(const Result& result) {
  const std::string time = format_duration(result.seconds);
  switch (result.outcome) {
    case Outcome::Solved: return fill(tr("solved in %s"), {time});
    case Outcome::Revealed: return fill(tr("solution shown after %s"), {time});
    case Outcome::Missed: return fill(tr("missed after %s"), {time});
  }
  // Reached only by a value outside the three outcomes, which gives an empty text.
  return {};
}

std::string streak_words(const Result& result, int streak) {
  const std::int64_t played = played_day(result);
  // An unset daily equals no date, so a puzzle that was not a daily also gets the date it was
  // played.
  return result.daily == played ? fill(tr("streak %s"), {std::to_string(streak)})
                                : fill(tr("played %s"), {format_date(played)});
}

std::string share_text(const Result& result, int streak) {
  // This has to come before the date is formatted below, which dereferences the daily.
  if (!result.daily) return {};
  const std::string outcome = outcome_words(result);
  const std::string when = streak_words(result, streak);
  // TRANSLATORS: the date, the game, how it went, then the streak or the day it was played.
  const std::string text =
      fill(tr("kerval daily %s %s: %s, %s"),
           {format_date(*result.daily), variant_name_shown(result.code.variant), outcome, when});
  // The code is added outside the translated sentence, so it reads the same in every language.
  return text + "\n" + format_puzzle_code(result.code) + "\n";
}

// The streak is counted as of `today`, not `day`. For a daily played after its own date,
// streak_words drops that number and gives the date played.
std::string daily_share_text(std::span<const Result> results, Variant game, std::int64_t day,
                             std::int64_t today) {
  const std::optional<Result> first = daily_result(results, game, day);
  if (!first) return {};
  return share_text(*first, daily_streak(results, game, today).current);
}

}  // namespace kerval
