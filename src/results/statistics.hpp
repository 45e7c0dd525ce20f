// Statistics and streaks, computed from the results each time, never stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "results/result_line.hpp"

namespace kerval {

// How many days the statistics show one by one, today the last of them.
inline constexpr int week_days = 7;

// Whether each result is a replay: a daily puzzle's result after the first one of its game and
// date, by the moment each ended (of two at one moment, the one earlier in the journal). A
// daily's first result is its result; a replay is kept and shown, and never counts for it.
std::vector<bool> find_replays(std::span<const Result> results);

// The first result of a game's daily puzzle of `day`, or none when it was not played.
std::optional<Result> daily_result(std::span<const Result> results, Variant game, std::int64_t day);

// The tallies of one game, or of all games together. Replays count only as replays.
struct Tallies {
  int finished = 0;
  int solved = 0;
  int revealed = 0;
  int missed = 0;
  int replays = 0;
  std::int64_t solved_seconds = 0;        // the sum, for the mean
  std::optional<std::int64_t> best_time;  // the shortest solved time
  int current_streak = 0;
  int best_streak = 0;
  // Each of the last week_days dates (oldest first): for a game, the outcome of that date's
  // daily puzzle (its first result); unset when it was not played.
  std::array<std::optional<Outcome>, week_days> week{};
  // For all games together: how many games' daily puzzles of the date were solved.
  std::array<int, week_days> week_solved{};
};

// The tallies of each game in menu order, then of all games together.
struct Statistics {
  std::array<Tallies, all_variants.size()> games;
  Tallies total;
};

// The daily streak of a game: consecutive dates on each of which the game's daily puzzle of
// that date was solved, at its first play, on that date in the player's zone then. Past days
// played later do not count. The current streak is the run that ends on the latest such date,
// when that is `today` (the player's date now), yesterday or, after a journey west, tomorrow.
// With no game, a date counts when any game's daily was so solved.
struct Streak {
  int current = 0;
  int best = 0;
};
Streak daily_streak(std::span<const Result> results, std::optional<Variant> game,
                    std::int64_t today);

// Every figure of the results as of the player's date `today`; the order of the results
// matters only for two results that ended at one moment (journals merged from two devices are
// out of order).
Statistics compute_statistics(std::span<const Result> results, std::int64_t today);

// The figures as tables of plain text, what --stats prints and the page's panel shows: each
// table's columns as wide as their widest value by its display width; `between` (the page
// gives a tab) marks the end of each cell of a table's row but the last.
std::string format_statistics(const Statistics& statistics, std::int64_t today,
                              std::string_view between = {});

}  // namespace kerval
