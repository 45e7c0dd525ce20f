// One finished puzzle and its line in the journal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/puzzle_code.hpp"

namespace kerval {

// How a puzzle ended. Solved: the verdict said right and the solution was never shown.
// Revealed: Enter showed the solution before the end, whatever the verdict. Missed: the
// verdict said wrong.
enum class Outcome { Solved, Revealed, Missed };

// The outcomes as the journal and the statistics write them, in enumeration order.
inline constexpr std::array<std::string_view, 3> outcome_names = {"solved", "revealed", "missed"};

constexpr std::string_view outcome_name(Outcome outcome) {
  return outcome_names[static_cast<int>(outcome)];
}

// A finished puzzle.
struct Result {
  std::int64_t ended;                 // the verdict's moment, seconds since 1970-01-01 UTC
  PuzzleCode code;                    // the puzzle, and so its game
  std::optional<std::int64_t> daily;  // the date whose daily puzzle it was, if it was one
  Outcome outcome;
  std::int64_t seconds;  // from the board appearing to the verdict
  // The player's zone's offset from UTC at `ended`, in whole minutes as seconds; none on a line
  // of the first version, which did not write it: such a line was played on its UTC date.
  std::optional<std::int32_t> utc_offset = std::nullopt;
  bool operator==(const Result&) const = default;
};

// The player's own date of a result's end: the date in the player's zone then.
std::int64_t played_day(const Result& result);

// The first field of every line this version writes, and of the lines of the first version,
// which it reads as they were written; a line with another tag is not read.
inline constexpr std::string_view result_line_version = "kerval2";
inline constexpr std::string_view first_result_line_version = "kerval1";

// The longest time a line may give, a little over a year: longer is taken for a damaged line.
inline constexpr std::int64_t longest_result_seconds = 40'000'000;

// The line of a result, without its newline:
// "kerval2 2026-12-25T03:22:58Z Xiangqi X-WQEXJ29EK 2026-12-25 solved 151 +09:00", the daily
// field "-" for a puzzle that was not a daily one, the last the player's zone's offset. A
// result without an offset is written as the first version wrote it, "kerval1" and the first
// seven fields.
std::string format_result_line(const Result& result);

// What reading a line gives: the result, or why the line is not one.
struct ResultReading {
  std::optional<Result> result;
  std::string reason;
};

// Reads exactly the format above; anything else (torn, edited, another version) is refused.
ResultReading read_result_line(std::string_view line);

}  // namespace kerval
