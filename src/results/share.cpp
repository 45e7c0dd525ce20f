// The share text of a daily result.
#include "results/share.hpp"

#include "board/board.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

std::string share_text(const Result& result, int streak) {
  if (!result.daily) return {};
  const std::string time = format_duration(result.seconds);
  std::string text =
      "kerval daily " + format_date(*result.daily) + " " + variant_name(result.code.variant) + ": ";
  switch (result.outcome) {
    case Outcome::Solved: text += "solved in " + time; break;
    case Outcome::Revealed: text += "solution shown after " + time; break;
    case Outcome::Missed: text += "missed after " + time; break;
  }
  // The day is taken from the verdict, not from when the board appeared: a daily puzzle begun at
  // 23:59 UTC and ended at 00:01 gets ", played" with the later date in place of the streak. A
  // missed or revealed puzzle ended on its own day still shows the streak passed in.
  const std::int64_t played = utc_day(static_cast<std::time_t>(result.ended));
  if (*result.daily == played)
    text += ", streak " + std::to_string(streak);
  else
    text += ", played " + format_date(played);
  return text + "\n" + format_puzzle_code(result.code) + "\n";
}

}  // namespace kerval
