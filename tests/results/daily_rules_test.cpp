// The daily puzzle's rules: the player's own date in every zone, a daily's first result as its
// result, streaks kept across zones and journeys, and the statistics table at its widest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {
namespace {

std::int64_t day_of(const char* date) { return parse_date(date).value(); }

std::int64_t moment_of(const char* text) { return parse_moment(text).value(); }

constexpr std::int32_t hours = 3600;

// The four zones the daily is tried in: Hawaii, UTC, Tokyo and Kiribati's Line Islands.
constexpr std::int32_t hawaii = -10 * hours, utc = 0, tokyo = 9 * hours, line_islands = 14 * hours;

TEST(PlayerDate, TheDateTurnsAtMidnightInThePlayersZone) {
  struct Case {
    std::int32_t zone;
    const char* midnight;  // 2027-01-02 00:00 there, in UTC
  };
  for (const Case& c :
       {Case{hawaii, "2027-01-02T10:00:00Z"}, Case{utc, "2027-01-02T00:00:00Z"},
        Case{tokyo, "2027-01-01T15:00:00Z"}, Case{line_islands, "2027-01-01T10:00:00Z"}}) {
    const std::int64_t midnight = moment_of(c.midnight);
    EXPECT_EQ(format_date(local_day(midnight - 1, c.zone)), "2027-01-01") << c.midnight;
    EXPECT_EQ(format_date(local_day(midnight, c.zone)), "2027-01-02") << c.midnight;
    EXPECT_EQ(format_date(local_day(midnight + 86399, c.zone)), "2027-01-02") << c.midnight;
  }
  // Before 1970 in UTC, after it in Tokyo.
  EXPECT_EQ(local_day(-1, utc), -1);
  EXPECT_EQ(local_day(-1, tokyo), 0);
}

TEST(PlayerDate, OffsetsAreWrittenAsHoursAndMinutesAndReadBack) {
  struct Case {
    std::int32_t seconds;
    const char* text;
  };
  for (const Case& c : {Case{hawaii, "-10:00"}, Case{utc, "+00:00"}, Case{tokyo, "+09:00"},
                        Case{line_islands, "+14:00"}, Case{(5 * 60 + 45) * 60, "+05:45"},
                        Case{-(3 * 60 + 30) * 60, "-03:30"}, Case{largest_utc_offset, "+18:00"},
                        Case{-largest_utc_offset, "-18:00"}}) {
    EXPECT_EQ(format_utc_offset(c.seconds), c.text);
    EXPECT_EQ(parse_utc_offset(c.text), c.seconds) << c.text;
  }
  for (const char* text :
       {"+18:01", "-19:00", "-00:00", "+9:00", "+09:60", "09:00", "+0900", "+09:00 ", "Z", ""})
    EXPECT_FALSE(parse_utc_offset(text)) << text;
}

constexpr Variant C = Variant::Chess;
constexpr Variant X = Variant::Xiangqi;

// A daily of `date` that ended at the UTC moment `ended`, played in `zone`.
Result daily(Variant game, const char* date, const char* ended, std::int32_t zone,
             Outcome outcome = Outcome::Solved) {
  return {moment_of(ended), daily_puzzle(day_of(date), game), day_of(date), outcome, 60, zone};
}

TEST(PlayerDate, AStreakKeptAtHalfPastElevenEveryEveningHoldsInEveryZone) {
  struct Case {
    std::int32_t zone;
    std::vector<const char*> evenings;  // 23:30 there on 2027-01-01, 02 and 03, in UTC
    const char* next_noon;              // 2027-01-04 12:00 there
  };
  const Case cases[] = {
      {hawaii,
       {"2027-01-02T09:30:00Z", "2027-01-03T09:30:00Z", "2027-01-04T09:30:00Z"},
       "2027-01-04T22:00:00Z"},
      {utc,
       {"2027-01-01T23:30:00Z", "2027-01-02T23:30:00Z", "2027-01-03T23:30:00Z"},
       "2027-01-04T12:00:00Z"},
      {tokyo,
       {"2027-01-01T14:30:00Z", "2027-01-02T14:30:00Z", "2027-01-03T14:30:00Z"},
       "2027-01-04T03:00:00Z"},
      {line_islands,
       {"2027-01-01T09:30:00Z", "2027-01-02T09:30:00Z", "2027-01-03T09:30:00Z"},
       "2027-01-03T22:00:00Z"},
  };
  for (const Case& c : cases) {
    const char* dates[] = {"2027-01-01", "2027-01-02", "2027-01-03"};
    std::vector<Result> results;
    for (int i = 0; i < 3; ++i) results.push_back(daily(C, dates[i], c.evenings[i], c.zone));
    for (const Result& result : results)
      EXPECT_EQ(played_day(result), *result.daily) << c.evenings[0];
    const std::int64_t that_night = local_day(moment_of(c.evenings[2]), c.zone);
    const std::int64_t next_day = local_day(moment_of(c.next_noon), c.zone);
    EXPECT_EQ(daily_streak(results, C, that_night).current, 3) << c.evenings[0];
    EXPECT_EQ(daily_streak(results, C, next_day).current, 3) << c.evenings[0];
    EXPECT_EQ(daily_streak(results, C, next_day + 1).current, 0) << c.evenings[0];
  }
}

TEST(PlayerDate, NeitherAChangeOfZoneNorAJourneyBreaksAStreak) {
  struct Case {
    const char* name;
    std::vector<Result> results;
    const char* today;
    int current;
  };
  // West over the date line: the third day's daily played on a Tokyo morning, and in Hawaii it
  // is the second day again.
  const std::vector<Result> west = {daily(C, "2027-01-01", "2027-01-01T03:00:00Z", tokyo),
                                    daily(C, "2027-01-02", "2027-01-02T03:00:00Z", tokyo),
                                    daily(C, "2027-01-03", "2027-01-02T23:00:00Z", tokyo)};
  std::vector<Result> west_then_hawaii = west;
  // That daily, played again there, is a replay.
  west_then_hawaii.push_back(
      daily(C, "2027-01-03", "2027-01-03T22:00:00Z", hawaii, Outcome::Missed));
  west_then_hawaii.push_back(daily(C, "2027-01-04", "2027-01-04T22:00:00Z", hawaii));
  const Case cases[] = {
      // Two evenings in Tokyo, then the system's zone set to Hawaii: 23:30 there each evening.
      {"a change of zone",
       {daily(C, "2027-01-01", "2027-01-01T14:30:00Z", tokyo),
        daily(C, "2027-01-02", "2027-01-02T14:30:00Z", tokyo),
        daily(C, "2027-01-03", "2027-01-04T09:30:00Z", hawaii),
        daily(C, "2027-01-04", "2027-01-05T09:30:00Z", hawaii)},
       "2027-01-04",
       4},
      {"a journey west", west, "2027-01-02", 3},
      {"a journey west, the next days in Hawaii", west_then_hawaii, "2027-01-04", 4},
      // East: an evening in Hawaii, the next day's daily on the plane by the Hawaii clock,
      // then a Tokyo morning.
      {"a journey east",
       {daily(C, "2027-01-01", "2027-01-02T06:00:00Z", hawaii),
        daily(C, "2027-01-02", "2027-01-02T22:00:00Z", hawaii),
        daily(C, "2027-01-03", "2027-01-03T00:00:00Z", tokyo)},
       "2027-01-03",
       3},
      // Lines of the first version are read on their UTC date, as they always were.
      {"first-version lines beside new ones",
       {{moment_of("2027-01-01T23:30:00Z"), daily_puzzle(day_of("2027-01-01"), C),
         day_of("2027-01-01"), Outcome::Solved, 60},
        daily(C, "2027-01-02", "2027-01-02T14:30:00Z", tokyo)},
       "2027-01-02",
       2},
      {"a first-version line played after its UTC date",
       {{moment_of("2027-01-02T00:30:00Z"), daily_puzzle(day_of("2027-01-01"), C),
         day_of("2027-01-01"), Outcome::Solved, 60}},
       "2027-01-02",
       0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(daily_streak(c.results, C, day_of(c.today)).current, c.current) << c.name;
}

TEST(FirstResult, ADailysFirstResultIsItsResultAndLaterPlaysAreReplays) {
  // Missed at 10:00, solved on a replay at 10:05; Enter, Esc and a replay; journals from two
  // devices merged out of order.
  const std::vector<Result> missed_then_solved = {
      daily(C, "2027-01-02", "2027-01-02T10:00:00Z", utc, Outcome::Missed),
      daily(C, "2027-01-02", "2027-01-02T10:05:00Z", utc, Outcome::Solved)};
  const std::vector<Result> revealed_then_solved = {
      daily(C, "2027-01-02", "2027-01-02T10:00:03Z", utc, Outcome::Revealed),
      daily(C, "2027-01-02", "2027-01-02T10:01:00Z", utc, Outcome::Solved)};
  const std::vector<Result> merged = {
      daily(C, "2027-01-02", "2027-01-02T10:05:00Z", utc, Outcome::Solved),
      daily(X, "2027-01-02", "2027-01-02T09:00:00Z", utc, Outcome::Solved),
      daily(C, "2027-01-02", "2027-01-02T10:00:00Z", utc, Outcome::Missed)};
  struct Case {
    const char* name;
    const std::vector<Result>& results;
    std::vector<bool> replays;
    Outcome outcome;
    const char* share;
  };
  const Case cases[] = {
      {"missed, then solved",
       missed_then_solved,
       {false, true},
       Outcome::Missed,
       "missed after 1:00, streak 0"},
      {"revealed, then solved",
       revealed_then_solved,
       {false, true},
       Outcome::Revealed,
       "solution shown after 1:00, streak 0"},
      {"merged out of order",
       merged,
       {true, false, false},
       Outcome::Missed,
       "missed after 1:00, streak 0"},
  };
  const std::int64_t today = day_of("2027-01-02");
  for (const Case& c : cases) {
    EXPECT_EQ(find_replays(c.results), c.replays) << c.name;
    EXPECT_EQ(daily_result(c.results, C, today).value().outcome, c.outcome) << c.name;
    const Statistics s = compute_statistics(c.results, today);
    const Tallies& chess = s.games[static_cast<int>(C)];
    EXPECT_EQ(chess.current_streak, 0) << c.name;
    EXPECT_EQ(chess.best_streak, 0) << c.name;
    EXPECT_EQ(chess.week[week_days - 1], c.outcome) << c.name;
    EXPECT_EQ(chess.finished, 1) << c.name;
    EXPECT_EQ(chess.solved, 0) << c.name;
    EXPECT_EQ(chess.replays, 1) << c.name;
    EXPECT_EQ(s.total.week_solved[week_days - 1], c.results.size() == 3 ? 1 : 0) << c.name;
    EXPECT_EQ(daily_share_text(c.results, C, today, today),
              "kerval daily 2027-01-02 Chess: " + std::string(c.share) + "\n" +
                  format_puzzle_code(daily_puzzle(today, C)) + "\n")
        << c.name;
  }
  // Of two results that ended at one moment, the one earlier in the journal comes first.
  const std::vector<Result> one_moment = {
      daily(C, "2027-01-02", "2027-01-02T10:00:00Z", utc, Outcome::Revealed),
      daily(C, "2027-01-02", "2027-01-02T10:00:00Z", utc, Outcome::Solved)};
  EXPECT_EQ(find_replays(one_moment), (std::vector<bool>{false, true}));
}

TEST(Share, TheStreakIsThatOfTheGamePlayed) {
  const std::vector<Result> results = {daily(X, "2027-01-01", "2027-01-01T12:00:00Z", utc),
                                       daily(X, "2027-01-02", "2027-01-02T12:00:00Z", utc),
                                       daily(C, "2027-01-02", "2027-01-02T12:30:00Z", utc)};
  const std::int64_t today = day_of("2027-01-02");
  EXPECT_EQ(daily_share_text(results, C, today, today),
            "kerval daily 2027-01-02 Chess: solved in 1:00, streak 1\n" +
                format_puzzle_code(daily_puzzle(today, C)) + "\n");
  EXPECT_NE(daily_share_text(results, X, today, today).find(", streak 2\n"), std::string::npos);
  EXPECT_EQ(daily_share_text(results, Variant::Shogi, today, today), "");
  // Played at 08:00 the next day at UTC+9, which is still its date in UTC: a past day.
  const Result late = daily(C, "2027-01-01", "2027-01-01T23:00:00Z", tokyo);
  EXPECT_NE(share_text(late, 5).find(", played 2027-01-02\n"), std::string::npos);
}

// The cells of a table's row, split at runs of spaces.
std::vector<std::string> cells_of(const std::string& row) {
  std::istringstream in(row);
  std::vector<std::string> cells;
  for (std::string cell; in >> cell;) cells.push_back(cell);
  return cells;
}

std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(StatisticsTable, EveryValueStandsInItsColumnAtTheWidest) {
  Statistics s;
  Tallies& chess = s.games[static_cast<int>(C)];
  // An hour's result, the case that once ran "100%1:00:001:00:00" together.
  chess.finished = chess.solved = 1;
  chess.solved_seconds = 3600;
  chess.best_time = 3600;
  Tallies& xiangqi = s.games[static_cast<int>(X)];
  xiangqi.finished = 1234567;
  xiangqi.solved = 1234566;
  xiangqi.revealed = 1;
  xiangqi.solved_seconds = std::int64_t{longest_result_seconds} * xiangqi.solved;
  xiangqi.best_time = longest_result_seconds;
  xiangqi.current_streak = 36525;
  xiangqi.best_streak = 36525;
  s.total = xiangqi;
  const std::vector<std::string> rows = rows_of(format_statistics(s, day_of("2027-01-02")));
  ASSERT_GE(rows.size(), 6u);
  const std::vector<std::vector<std::string>> expected = {
      {"Game", "Finished", "Solved", "Revealed", "Missed", "Success", "Mean", "Best", "Streak",
       "Longest"},
      {"Chess", "1", "1", "0", "0", "100%", "1:00:00", "1:00:00", "0", "0"},
      {"Makruk", "0", "0", "0", "0", "-", "-", "-", "0", "0"},
      {"Xiangqi", "1234567", "1234566", "1", "0", "99%", "11111:06:40", "11111:06:40", "36525",
       "36525"},
      {"Shogi", "0", "0", "0", "0", "-", "-", "-", "0", "0"},
      {"Total", "1234567", "1234566", "1", "0", "99%", "11111:06:40", "11111:06:40", "36525",
       "36525"}};
  for (std::size_t r = 0; r < expected.size(); ++r) {
    EXPECT_EQ(cells_of(rows[r]), expected[r]) << rows[r];
    // Right-aligned columns: every row ends where the heading ends.
    EXPECT_EQ(rows[r].size(), rows[0].size()) << rows[r];
  }
  // Each column's right edge: the ends of its cells line up in every row.
  for (std::size_t c = 1; c < expected[0].size(); ++c) {
    std::size_t heading_end = 0;
    for (std::size_t r = 0; r < expected.size(); ++r) {
      std::size_t at = rows[r].find_first_not_of(' ', expected[r][0].size());
      for (std::size_t k = 1; k < c; ++k)
        at = rows[r].find_first_not_of(' ', rows[r].find(' ', at));
      const std::size_t end = at + expected[r][c].size();
      if (r == 0) heading_end = end;
      EXPECT_EQ(end, heading_end) << "column " << expected[0][c] << ", row " << rows[r];
    }
  }
}

TEST(StatisticsTable, SharesRoundToWholePercentsButNeverToAllOrNone) {
  struct Case {
    int solved, finished;
    const char* percent;
  };
  for (const Case& c : {Case{1, 2, "50%"}, Case{1, 3, "33%"}, Case{2, 3, "67%"},
                        Case{199, 200, "99%"}, Case{1, 200, "1%"}, Case{1, 1000, "1%"},
                        Case{0, 5, "0%"}, Case{5, 5, "100%"}, Case{0, 0, "-"}}) {
    Statistics s;
    s.total.finished = c.finished;
    s.total.solved = c.solved;
    s.total.missed = c.finished - c.solved;
    const std::vector<std::string> rows = rows_of(format_statistics(s, 0));
    EXPECT_EQ(cells_of(rows[5]).at(5), c.percent) << c.solved << " of " << c.finished;
  }
}

TEST(StatisticsTable, TheMeanRoundsAHalfSecondUp) {
  Statistics s;
  s.total.finished = s.total.solved = 2;
  s.total.solved_seconds = 151;  // 75.5 s
  s.total.best_time = 60;
  EXPECT_EQ(cells_of(rows_of(format_statistics(s, 0))[5]).at(6), "1:16");
}

}  // namespace
}  // namespace kerval
