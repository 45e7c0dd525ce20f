// Counting results, their times and the daily streaks; and the tables of them.
#include "results/statistics.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/text_width.hpp"
#include "platform/translation.hpp"
#include "results/dates.hpp"

namespace kerval {

namespace {

// The results' places in the order they ended, of two at one moment the journal's.
std::vector<std::size_t> in_order_of_end(std::span<const Result> results) {
  std::vector<std::size_t> order(results.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [results](std::size_t a, std::size_t b) {
    return results[a].ended < results[b].ended;
  });
  return order;
}

// A daily puzzle solved at its first play on its own date in the player's zone.
bool counts_for_streak(const Result& result, bool replay) {
  return !replay && result.outcome == Outcome::Solved && result.daily &&
         *result.daily == played_day(result);
}

void count_result(Tallies& tallies, const Result& result, bool replay) {
  if (replay) {
    ++tallies.replays;
    return;
  }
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

// The share rounded to a whole percent, but 100% only when all and 0% only when none were.
std::string percent(int part, int whole) {
  if (whole == 0) return "-";
  std::int64_t rounded = (std::int64_t{part} * 200 + whole) / (std::int64_t{whole} * 2);
  if (part < whole) rounded = std::min<std::int64_t>(rounded, 99);
  if (part > 0) rounded = std::max<std::int64_t>(rounded, 1);
  return std::to_string(rounded) + "%";
}

// The mean solved time in whole seconds, a half second rounded up.
std::string mean_time(const Tallies& f) {
  if (f.solved == 0) return "-";
  return format_duration((f.solved_seconds * 2 + f.solved) / (std::int64_t{f.solved} * 2));
}

using TableRow = std::vector<std::string>;

// Rows as columns aligned by their display width (a CJK character takes two, a Thai mark
// none): the first column to the left with a space after it, the others to the right with a
// space before each but the second; each column at least as wide as `least` gives; `between`
// marks where one cell ends and the next begins (the page lays the cells out itself).
std::string aligned_table(const std::vector<TableRow>& rows, std::span<const std::size_t> least,
                          std::string_view between) {
  std::vector<std::size_t> widths(least.begin(), least.end());
  for (const TableRow& row : rows)
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i)
      widths[i] = std::max(widths[i], display_width(row[i]) + (i == 1 ? 0 : 1));
  std::string text;
  for (const TableRow& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      if (i != 0) line += between;
      line += padded_to_width(row[i], widths[i], i != 0);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

TableRow tallies_row(std::string name, const Tallies& f) {
  return {std::move(name),
          std::to_string(f.finished),
          std::to_string(f.solved),
          std::to_string(f.revealed),
          std::to_string(f.missed),
          percent(f.solved, f.finished),
          mean_time(f),
          f.best_time ? format_duration(*f.best_time) : "-",
          std::to_string(f.current_streak),
          std::to_string(f.best_streak)};
}

// An outcome as the week's table shows it, in the player's language.
std::string outcome_shown(Outcome outcome) {
  switch (outcome) {
    case Outcome::Solved: return tr_context("outcome", "solved");
    case Outcome::Revealed: return tr_context("outcome", "revealed");
    case Outcome::Missed: return tr_context("outcome", "missed");
  }
  return {};
}

}  // namespace

std::vector<bool> find_replays(std::span<const Result> results) {
  std::vector<bool> replay(results.size(), false);
  std::set<std::pair<Variant, std::int64_t>> played;
  for (const std::size_t i : in_order_of_end(results))
    if (results[i].daily && !played.insert({results[i].code.variant, *results[i].daily}).second)
      replay[i] = true;
  return replay;
}

std::optional<Result> daily_result(std::span<const Result> results, Variant game,
                                   std::int64_t day) {
  for (const std::size_t i : in_order_of_end(results))
    if (results[i].daily == day && results[i].code.variant == game) return results[i];
  return std::nullopt;
}

Streak daily_streak(std::span<const Result> results, std::optional<Variant> game,
                    std::int64_t today) {
  const std::vector<bool> replay = find_replays(results);
  std::set<std::int64_t> days;
  for (std::size_t i = 0; i < results.size(); ++i)
    if ((!game || results[i].code.variant == *game) && counts_for_streak(results[i], replay[i]))
      days.insert(*results[i].daily);
  Streak streak;
  int run = 0;
  std::int64_t previous = 0;
  for (const std::int64_t day : days) {
    run = run > 0 && day == previous + 1 ? run + 1 : 1;
    previous = day;
    streak.best = std::max(streak.best, run);
  }
  // The run ends on the latest date; a player who flew west may have played tomorrow's daily
  // already, where it was tomorrow.
  if (!days.empty() && *days.rbegin() >= today - 1)
    for (std::int64_t day = *days.rbegin(); days.contains(day); --day) ++streak.current;
  return streak;
}

Statistics compute_statistics(std::span<const Result> results, std::int64_t today) {
  Statistics statistics;
  const std::vector<bool> replay = find_replays(results);
  for (std::size_t i = 0; i < results.size(); ++i) {
    const Result& result = results[i];
    Tallies& game = statistics.games[static_cast<int>(result.code.variant)];
    count_result(game, result, replay[i]);
    count_result(statistics.total, result, replay[i]);
    const std::int64_t index = result.daily ? *result.daily - (today - week_days + 1) : -1;
    if (!replay[i] && index >= 0 && index < week_days) {
      game.week[index] = result.outcome;
      if (result.outcome == Outcome::Solved) ++statistics.total.week_solved[index];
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

std::string format_statistics(const Statistics& statistics, std::int64_t today,
                              std::string_view between) {
  // TRANSLATORS: the headings of the --stats table's columns.
  std::vector<TableRow> tallies = {{tr("Game"), tr("Finished"), tr("Solved"), tr("Revealed"),
                                    tr("Missed"), tr("Success"), tr("Mean"), tr("Best"),
                                    tr("Streak"), tr("Longest")}};
  std::string replays;
  for (Variant variant : all_variants) {
    const Tallies& game = statistics.games[static_cast<int>(variant)];
    tallies.push_back(tallies_row(variant_name_shown(variant), game));
    if (game.replays > 0)
      replays += (replays.empty() ? "" : ", ") + variant_name_shown(variant) + " " +
                 std::to_string(game.replays);
  }
  tallies.push_back(tallies_row(tr("Total"), statistics.total));
  constexpr std::size_t tallies_widths[] = {9, 8, 7, 9, 7, 8, 7, 7, 8, 9};
  std::string text = aligned_table(tallies, tallies_widths, between);
  if (!replays.empty())
    // TRANSLATORS: then each game's name and its count of replays, e.g. "Chess 1, Shogi 2".
    text += fill(tr("Replays of daily puzzles, which count only once: %s"), {replays}) + "\n";
  text += '\n';
  text += fill(tr_plural("Daily puzzles of the last %s day:", "Daily puzzles of the last %s days:",
                         week_days),
               {std::to_string(week_days)});
  text += '\n';
  std::vector<TableRow> week = {{""}};
  for (int i = 0; i < week_days; ++i)
    week[0].push_back(format_date(today - week_days + 1 + i).substr(5));
  for (Variant variant : all_variants) {
    TableRow& row = week.emplace_back(TableRow{variant_name_shown(variant)});
    for (const auto& outcome : statistics.games[static_cast<int>(variant)].week)
      row.push_back(outcome ? outcome_shown(*outcome) : "-");
  }
  TableRow& solved = week.emplace_back(TableRow{tr("Solved")});
  for (const int count : statistics.total.week_solved)
    solved.push_back(std::to_string(count) + "/" + std::to_string(all_variants.size()));
  constexpr std::size_t week_widths[] = {8, 9, 9, 9, 9, 9, 9, 9};
  return text + aligned_table(week, week_widths, between);
}

}  // namespace kerval
