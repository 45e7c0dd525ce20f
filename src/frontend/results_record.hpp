// Keeping the result of each puzzle played; a daily one's share text told, shown in the title
// and offered to the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "board/board.hpp"
#include "puzzle/puzzle_code.hpp"
#include "results/result_line.hpp"

namespace kerval {

// The puzzle now played: its code, the date whose daily puzzle it is, when its board appeared
// and its result once that is in the journal (Enter showed the solution: it is revealed).
inline PuzzleCode result_code{};
inline std::optional<std::int64_t> result_daily;
inline std::int64_t result_started = 0;
inline std::optional<Result> kept_result;

// Each game's daily puzzle opened in this run and left with Esc before it had a result: its
// date and when its board first appeared. Opened again, its time goes on from then.
struct DailyOpening {
  std::int64_t day;
  std::int64_t started;
};
inline std::array<std::optional<DailyOpening>, variant_count> daily_openings{};

// What the copy key puts on the clipboard: the share text of the daily whose verdict is on
// the screen; empty at any other time.
inline std::string offered_share_text;

// The window's title after a daily's verdict, before any copy: its outcome, time and streak.
inline std::string verdict_title;

// Notes the puzzle now played, from the moment its board appeared; `daily_of` is the date whose
// daily puzzle it is, when the caller knows it (else the code tells, if it is one).
void start_result(PuzzleCode code, std::optional<std::int64_t> daily_of = std::nullopt);

// Enter showed the solution of the puzzle now played: its result is "revealed" from this
// moment, kept at once, whichever way the puzzle is then left.
void keep_revealed_result();

// The verdict of the puzzle now played: appends its result to the journal (unless it was kept
// as revealed already); for a daily puzzle, tells its share text, puts its outcome, time and
// streak in the title and offers the share text to the copy key.
void record_result(Outcome outcome);

// The puzzle was left: the copy key offers nothing any more.
void end_result();

// The copy key after a daily's verdict: the share text on the clipboard, the title saying so.
void copy_share_text();

}  // namespace kerval
