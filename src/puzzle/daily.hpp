// The daily puzzle: one code per game and UTC date, the same for everyone.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "board/board.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {

// The UTC date of a moment, as whole days since 1970-01-01 (earlier moments give negative days).
std::int64_t utc_day(std::time_t seconds);

// The day's puzzle of a game. The seed is the day and the game mixed through a bijection of the
// seed's bits, so that each date and game has its own code and neighbouring days look unrelated.
PuzzleCode daily_puzzle(std::int64_t day, Variant variant);

// The date whose daily puzzle a code is, searched from `today` back to 1970-01-01; nothing when
// it is no daily puzzle of those dates.
std::optional<std::int64_t> daily_day_of(PuzzleCode code, std::int64_t today);

}  // namespace kerval
