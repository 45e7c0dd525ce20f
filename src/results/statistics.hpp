// Statistics and streaks, computed from the results each time, never stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "board/board.hpp"
#include "results/result_line.hpp"

namespace kerval {

// How many days the statistics show one by one, today the last of them.
inline constexpr int week_days = 7;

// The tallies of one game, or of all games together.
struct Tallies {
  int finished = 0;
  int solved = 0;
  int revealed = 0;
  int missed = 0;
  std::int64_t solved_seconds = 0;        // the sum, for the mean
  std::optional<std::int64_t> best_time;  // the shortest solved time
  int current_streak = 0;
  int best_streak = 0;
  // Each of the last week_days dates (oldest first): for a game, the outcome of the first
  // result of that date's daily puzzle; unset when it was not played.
  std::array<std::optional<Outcome>, week_days> week{};
  // For all games together: how many games' daily puzzles of the date were solved.
  std::array<int, week_days> week_solved{};
};

// The tallies of each game in menu order, then of all games together.
struct Statistics {
  std::array<Tallies, all_variants.size()> games;
  Tallies total;
};

// The daily streak of a game up to `today`: consecutive UTC dates, ending today or yesterday,
// on each of which the game's daily puzzle of that date was solved on that date. Past days
// played later do not count. With no game, a date counts when any game's daily was so solved.
struct Streak {
  int current = 0;
  int best = 0;
};
Streak daily_streak(std::span<const Result> results, std::optional<Variant> game,
                    std::int64_t today);

// Every figure of the results as of the UTC day `today`; the order of the results is
// irrelevant (journals merged from two devices are out of order).
Statistics compute_statistics(std::span<const Result> results, std::int64_t today);

// The figures as a table of plain text, what --stats prints and the page's panel shows.
std::string format_statistics(const Statistics& statistics, std::int64_t today);

}  // namespace kerval
