// Counting results, their times and the daily streaks; and the table of them.
#include "results/statistics.hpp"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

namespace {

// A daily puzzle solved on its own date.
bool counts_for_streak(const Result& result) {
  return result.outcome == Outcome::Solved && result.daily &&
         *result.daily == utc_day(static_cast<std::time_t>(result.ended));
}

void count_result(Tallies& tallies, const Result& result) {
  ++tallies.finished;
  switch (result.outcome) {
    case Outcome::Solved:
      ++tallies.solved;
      tallies.solved_seconds += result.seconds;
      tallies.best_time = std::min(tallies.best_time.value_or(result.seconds), result.seconds);
      break;
    case Outcome::Revealed: ++tallies.revealed; break;
    case Outcome::Missed: ++tallies.missed; break;
  }
}

std::string percent(int part, int whole) {
  if (whole == 0) return "-";
  return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string tallies_row(const char* name, const Tallies& f) {
  std::string row = name;
  row.resize(9, ' ');
  row += padded(std::to_string(f.finished), 8) + padded(std::to_string(f.solved), 7) +
         padded(std::to_string(f.revealed), 9) + padded(std::to_string(f.missed), 7) +
         padded(percent(f.solved, f.finished), 8) +
         padded(f.solved ? format_duration((f.solved_seconds + f.solved / 2) / f.solved) : "-", 7) +
         padded(f.best_time ? format_duration(*f.best_time) : "-", 7) +
         padded(std::to_string(f.current_streak), 8) + padded(std::to_string(f.best_streak), 9);
  return row + "\n";
}

}  // namespace

Streak daily_streak(std::span<const Result> results, std::optional<Variant> game,
                    std::int64_t today) {
  std::set<std::int64_t> days;
  for (const Result& result : results)
    if ((!game || result.code.variant == *game) && counts_for_streak(result))
      days.insert(*result.daily);
  Streak streak;
  int run = 0;
  std::int64_t previous = 0;
  for (const std::int64_t day : days) {
    run = run > 0 && day == previous + 1 ? run + 1 : 1;
    previous = day;
    streak.best = std::max(streak.best, run);
  }
  const std::int64_t end = days.contains(today) ? today : today - 1;
  for (std::int64_t day = end; days.contains(day); --day) ++streak.current;
  return streak;
}

Statistics compute_statistics(std::span<const Result> results, std::int64_t today) {
  Statistics statistics;
  // The first result of each daily puzzle, by the moment it ended.
  std::vector<const Result*> by_time;
  for (const Result& result : results) by_time.push_back(&result);
  std::stable_sort(by_time.begin(), by_time.end(),
                   [](const Result* a, const Result* b) { return a->ended < b->ended; });
  for (const Result* result : by_time) {
    Tallies& game = statistics.games[static_cast<int>(result->code.variant)];
    count_result(game, *result);
    count_result(statistics.total, *result);
    const std::int64_t index = result->daily ? *result->daily - (today - week_days + 1) : -1;
    if (index >= 0 && index < week_days && !game.week[index]) {
      game.week[index] = result->outcome;
      if (result->outcome == Outcome::Solved) ++statistics.total.week_solved[index];
    }
  }
  for (Variant variant : all_variants) {
    const Streak streak = daily_streak(results, variant, today);
    statistics.games[static_cast<int>(variant)].current_streak = streak.current;
    statistics.games[static_cast<int>(variant)].best_streak = streak.best;
  }
  const Streak total = daily_streak(results, std::nullopt, today);
  statistics.total.current_streak = total.current;
  statistics.total.best_streak = total.best;
  return statistics;
}

std::string format_statistics(const Statistics& statistics, std::int64_t today) {
  std::string text =
      "Game     Finished Solved Revealed Missed Success   Mean   Best  Streak  Longest\n";
  for (Variant variant : all_variants)
    text += tallies_row(variant_name(variant), statistics.games[static_cast<int>(variant)]);
  text += tallies_row("Total", statistics.total);
  text += "\nDaily puzzles of the last " + std::to_string(week_days) + " days (UTC):\n";
  std::string header = "        ";
  for (int i = 0; i < week_days; ++i)
    header += padded(format_date(today - week_days + 1 + i).substr(5), 9);
  text += header + "\n";
  for (Variant variant : all_variants) {
    std::string row = variant_name(variant);
    row.resize(8, ' ');
    for (const auto& outcome : statistics.games[static_cast<int>(variant)].week)
      row += padded(outcome ? std::string(outcome_name(*outcome)) : "-", 9);
    text += row + "\n";
  }
  std::string solved = "Solved  ";
  for (const int count : statistics.total.week_solved)
    solved += padded(std::to_string(count) + "/" + std::to_string(all_variants.size()), 9);
  return text + solved + "\n";
}

}  // namespace kerval
