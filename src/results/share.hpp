// The text a player passes on after a daily puzzle: the outcome and the code, no squares.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "results/result_line.hpp"

namespace kerval {

// How a result ended, in the share text's words: "solved in 2:31", "missed after 1:15",
// "solution shown after 0:09".
std::string outcome_words(const Result& result);

// The streak after a daily's outcome, "streak 4"; for a past day's puzzle, which streaks do not
// count, the date it was played instead, "played 2027-01-03".
std::string streak_words(const Result& result, int streak);

// Two lines, e.g. "kerval daily 2027-01-01 Xiangqi: solved in 2:31, streak 4" and the
// puzzle's code, each ended by a newline. `streak` is the game's current daily streak with the
// result counted; it is left out for a past day's puzzle, which streaks do not count. Empty
// for a puzzle that was not a daily one.
std::string share_text(const Result& result, int streak);

// The share text of a game's daily puzzle of `day` from the journal's results: that of its
// first result, with the game's streak as of the player's date `today`; empty when that daily
// was not played.
std::string daily_share_text(std::span<const Result> results, Variant game, std::int64_t day,
                             std::int64_t today);

}  // namespace kerval
