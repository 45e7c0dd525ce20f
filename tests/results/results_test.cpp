// The results library: dates, the journal's line read back, merging, statistics, streaks and
// the share text.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "puzzle/daily.hpp"
#include "results/dates.hpp"
#include "results/journal.hpp"
#include "results/share.hpp"
#include "results/statistics.hpp"

namespace kerval {
namespace {

// An unreadable date makes value() throw, so a typing error in a test's date fails that test at
// once instead of feeding it a wrong day number.
std::int64_t day_of(const char* date) { return parse_date(date).value(); }

std::int64_t moment_of(const char* text) { return parse_moment(text).value(); }

// Day numbers of the Unix epoch's calendar, as seconds since 1970 over 86400.
TEST(Dates, DayNumbersAreThoseOfTheUnixCalendar) {
  struct Case {
    const char* date;
    std::int64_t day;
  };
  // The days sit where calendar arithmetic tends to slip: day 0 and the negative day before it, a
  // leap day, a change of year, and 1 March 2100. 2100 is no leap year, so its 1 March is 59 days
  // after 1 January; counting a 29 February would give 47542.
  for (const Case& c : {Case{"1970-01-01", 0}, Case{"1969-12-31", -1}, Case{"2000-01-01", 10957},
                        Case{"2024-02-29", 19782}, Case{"2026-12-25", 20812},
                        Case{"2027-01-01", 20819}, Case{"2100-03-01", 47541}}) {
    EXPECT_EQ(parse_date(c.date), c.day) << c.date;
    // The same table is run backwards, so the two functions must be exact inverses for these days,
    // the negative one included.
    EXPECT_EQ(format_date(c.day), c.date);
  }
  // Day 10957 of the table above times 86400 gives this moment.
  EXPECT_EQ(parse_moment("2000-01-01T00:00:00Z"), 946684800);
  EXPECT_EQ(format_moment(946684800 + 3 * 3600 + 22 * 60 + 58), "2000-01-01T03:22:58Z");
}

TEST(Dates, TextThatIsNoDateIsRefused) {
  // The shape is as strict as the calendar: ten characters, zero-padded, with dashes. "+026-12-25"
  // has the right length and the dashes in place, so only a check that each other character is a
  // digit refuses it; a lenient number parser would take the sign.
  for (const char* text :
       {"2026-02-30", "2025-02-29", "2100-02-29", "2026-13-01", "2026-00-10", "2026-12-32",
        "2026-1-05", "2026/12/25", " 2026-12-25", "2026-12-25 ", "+026-12-25", "", "20261225"})
    EXPECT_FALSE(parse_date(text)) << text;
  // 2000 divides by 400 and is a leap year, while 2100 above is not; the pair pins both halves of
  // the century rule.
  EXPECT_TRUE(parse_date("2000-02-29"));
  // The hour ends at 23 and minute and second at 59, so neither 24:00:00 nor a leap second is
  // accepted. The T, the closing Z and two-digit hours are required.
  for (const char* text : {"2026-12-25T24:00:00Z", "2026-12-25T03:60:00Z", "2026-12-25T03:22:60Z",
                           "2026-12-25T03:22:58", "2026-12-25 03:22:58Z", "2026-12-25T3:22:58Z"})
    EXPECT_FALSE(parse_moment(text)) << text;
}

TEST(Dates, DurationsReadAsMinutesAndSeconds) {
  EXPECT_EQ(format_duration(0), "0:00");
  EXPECT_EQ(format_duration(151), "2:31");
  EXPECT_EQ(format_duration(59), "0:59");
  EXPECT_EQ(format_duration(60), "1:00");
  EXPECT_EQ(format_duration(3599), "59:59");
  // From 3600 s on an hours field appears and the minutes are padded to two digits; below that the
  // minutes stand unpadded, as in 0:59.
  EXPECT_EQ(format_duration(3600), "1:00:00");
  // The hours are not wrapped into days: 11111 * 3600 + 6 * 60 + 40 = 40000000 s, the largest time
  // a journal line may hold.
  EXPECT_EQ(format_duration(longest_result_seconds), "11111:06:40");
  EXPECT_EQ(format_duration(3723), "1:02:03");
}

std::string daily_code(const char* date, Variant variant) {
  // The code is worked out from the date and not written as a literal, so the text of a line and
  // the puzzle it is compared with come from the same daily_puzzle call.
  return format_puzzle_code(daily_puzzle(day_of(date), variant));
}

// A line of the journal as the man page describes it.
std::string line(const std::string& ended, const char* game, const std::string& code,
                 const std::string& daily, const char* outcome, const char* seconds) {
  // Nothing is checked here, so the tests can build bad lines too. The version is fixed at
  // kerval1, whose lines have seven fields and no UTC offset; kerval2 lines are put together by
  // hand in the tests.
  return "kerval1 " + ended + " " + game + " " + code + " " + daily + " " + outcome + " " + seconds;
}

// The places of a line's fields after the version, as the man page counts them.
constexpr int ended_field = 1, game_field = 2, code_field = 3, outcome_field = 5, seconds_field = 6;

// A good line, a free Chess puzzle solved in 61 s, with the field at `place` written as `text`.
std::string good_line_but(int place, const char* text) {
  std::array<std::string, 6> fields = {
      "2026-12-25T03:22:58Z", "Chess", "C-3MP3PJJSQ", "-", "solved", "61"};
  // The version is not in the array, so place 1 is index 0 and seconds_field, 6, is index 5. A
  // place outside 1 to 6 would write outside the array.
  fields[place - 1] = text;
  return line(fields[0], fields[1].c_str(), fields[2], fields[3], fields[4].c_str(),
              fields[5].c_str());
}

// Each case is checked in both directions, text to result and result to text. That also fixes
// which version is written: results given without an offset come out as kerval1, those with one as
// kerval2 with the offset as an eighth field.
TEST(ResultLine, GoodLinesOfEveryOutcomeReadBackAsWritten) {
  const std::string xiangqi = daily_code("2027-01-01", Variant::Xiangqi);
  struct Case {
    std::string text;
    Result result;
  };
  // Offsets are held in signed seconds: +05:45 is (5 * 60 + 45) * 60 = 20700, and -10:00 is
  // -36000. The daily date is compared with the local date, so a line may end on the UTC day
  // before its daily date when the offset carries it over midnight.
  const Case cases[] = {
      {line("2027-01-01T10:02:31Z", "Xiangqi", xiangqi, "2027-01-01", "solved", "151"),
       {moment_of("2027-01-01T10:02:31Z"), daily_puzzle(day_of("2027-01-01"), Variant::Xiangqi),
        day_of("2027-01-01"), Outcome::Solved, 151}},
      {line("2027-01-02T00:00:05Z", "Xiangqi", xiangqi, "2027-01-01", "revealed", "0"),
       {moment_of("2027-01-02T00:00:05Z"), daily_puzzle(day_of("2027-01-01"), Variant::Xiangqi),
        day_of("2027-01-01"), Outcome::Revealed, 0}},
      {line("2026-12-25T03:22:58Z", "Chess", "C-3MP3PJJSQ", "-", "missed", "40000000"),
       {moment_of("2026-12-25T03:22:58Z"), read_puzzle_code("C-3MP3PJJSQ").code.value(),
        std::nullopt, Outcome::Missed, 40000000}},
      // Ten in the morning at UTC+14 is still the evening before in UTC: the daily of its date.
      {"kerval2 2026-12-31T20:00:00Z Xiangqi " + xiangqi + " 2027-01-01 solved 151 +14:00",
       {moment_of("2026-12-31T20:00:00Z"), daily_puzzle(day_of("2027-01-01"), Variant::Xiangqi),
        day_of("2027-01-01"), Outcome::Solved, 151, 14 * 3600}},
      // 23:30 at UTC-10 is the next morning in UTC.
      {"kerval2 2027-01-02T09:30:00Z Xiangqi " + xiangqi + " 2027-01-01 missed 5 -10:00",
       {moment_of("2027-01-02T09:30:00Z"), daily_puzzle(day_of("2027-01-01"), Variant::Xiangqi),
        day_of("2027-01-01"), Outcome::Missed, 5, -10 * 3600}},
      {"kerval2 2026-12-25T03:22:58Z Chess C-3MP3PJJSQ - revealed 7 +05:45",
       {moment_of("2026-12-25T03:22:58Z"), read_puzzle_code("C-3MP3PJJSQ").code.value(),
        std::nullopt, Outcome::Revealed, 7, (5 * 60 + 45) * 60}},
  };
  for (const Case& c : cases) {
    const ResultReading reading = read_result_line(c.text);
    // This must be an ASSERT, as the next line dereferences the result, which is empty when the
    // line was refused.
    ASSERT_TRUE(reading.result) << c.text << ": " << reading.reason;
    EXPECT_EQ(*reading.result, c.result) << c.text;
    EXPECT_EQ(format_result_line(c.result), c.text);
  }
}

TEST(ResultLine, AnythingElseIsRefusedWithItsReason) {
  // 61 is what the line holds already, so this is the unchanged good line that the cases cut,
  // extend or give another version.
  const std::string good = good_line_but(seconds_field, "61");
  const std::string shogi = daily_code("2026-12-20", Variant::Shogi);
  struct Case {
    std::string text;
    const char* reason;  // a part of the reason
  };
  // substr(8) drops "kerval1 ", eight characters, so another version can be put in front. Spaces
  // separate strictly: a trailing one opens an empty eighth field. A carriage return stays part of
  // the last field and spoils the time, so whoever splits a text into lines has to strip it first.
  // The large times are one second over the limit and a number too big for 64 bits.
  const Case cases[] = {
      {good.substr(0, 30), "fields"},  // torn
      {good + " ", "fields"},
      {good + "\r", "time taken"},
      {"kerval3 " + good.substr(8), "another version"},
      {"kerval2 " + good.substr(8), "fields"},
      {"kerval2 " + good.substr(8) + " +9:00", "offset"},
      {"kerval2 " + good.substr(8) + " +18:01", "offset"},
      {"kerval2 " + good.substr(8) + " -00:00", "offset"},
      {"kerval2 " + good.substr(8) + " +09:60", "offset"},
      {good + " +09:00", "fields"},
      {"garbage", "not a result line"},
      {"\x1b[2J", "not a result line: it starts with '\\x1B[2J'"},
      {good_line_but(ended_field, "2026-12-25T03:22:58"), "time"},
      {good_line_but(ended_field, "2026-02-30T03:22:58Z"), "time"},
      {good_line_but(game_field, "Go"), "game"},
      {good_line_but(game_field, "Makruk"), "not a Makruk puzzle"},
      {good_line_but(code_field, "C-3MP3PJJSR"), "check"},
      {good_line_but(code_field, "c-3mp3pjjsq"), "not written as kerval writes it"},
      {line("2026-12-25T03:22:58Z", "Shogi", shogi, "2026-12-21", "solved", "61"),
       "not the daily Shogi puzzle of 2026-12-21"},
      {line("2026-12-19T03:22:58Z", "Shogi", shogi, "2026-12-20", "solved", "61"),
       "ended before that date"},
      // 09:59:59 UTC is 23:59:59 of the day before at UTC+14.
      {"kerval2 2026-12-19T09:59:59Z Shogi " + shogi + " 2026-12-20 solved 61 +14:00",
       "ended before that date"},
      {line("2026-12-25T03:22:58Z", "Shogi", shogi, "2026-12-32", "solved", "61"), "daily date"},
      {good_line_but(outcome_field, "won"), "outcome"},
      {good_line_but(seconds_field, "-1"), "time taken"},
      {good_line_but(seconds_field, "40000001"), "time taken"},
      {good_line_but(seconds_field, "99999999999999999999"), "time taken"},
  };
  for (const Case& c : cases) {
    const ResultReading reading = read_result_line(c.text);
    EXPECT_FALSE(reading.result) << c.text;
    // Only a part of the reason is looked for, so its wording may change around that part; the
    // part still shows that the line failed on the intended check and not on an earlier one.
    EXPECT_NE(reading.reason.find(c.reason), std::string::npos)
        << c.text << " gave: " << reading.reason;
  }
}

// A free Chess puzzle solved in `seconds`, ended at 2026-12-25T03:22:58Z.
std::string chess_line(int seconds) {
  // The temporary string lives until the end of the full expression, so its c_str() stays valid
  // throughout the call, which copies it.
  return good_line_but(seconds_field, std::to_string(seconds).c_str());
}

TEST(Journal, EmptyLinesAreNoneBadOnesAreCountedAndIdenticalOnesAreOneResult) {
  const std::string good = chess_line(61);
  const std::string other = chess_line(62);
  struct Case {
    std::string text;
    std::vector<std::string> results;  // the lines of the results read, in order
    int unreadable;
  };
  // Results are compared as values after reading, not as text, which is why "061" and "61" are the
  // same one. Duplicates are dropped silently and do not add to the unreadable count. A last line
  // without a newline is read like the others.
  const Case cases[] = {
      {"", {}, 0},
      {"\n\n\r\n", {}, 0},
      // A torn last line, and a torn line a later append stepped over with its newline.
      {good.substr(0, 20) + "\n" + good + "\n\n" + good.substr(0, 44), {good}, 2},
      // The same result twice, once with a carriage return and once with its time written
      // with a leading zero: one result, the first one's place kept.
      {other + "\n" + good + "\r\n" + other + "\n" + good_line_but(seconds_field, "061") + "\n" +
           good,
       {other, good},
       0},
      // A line longer than any result, of spaces: unreadable, whatever it holds.
      {good + std::string(100000, ' ') + "\n" + good, {good}, 1},
  };
  for (const Case& c : cases) {
    const JournalReading reading = read_journal(c.text);
    std::vector<std::string> results;
    // Writing the results back as lines makes a failure readable and checks the order along with
    // the contents.
    for (const Result& result : reading.results) results.push_back(format_result_line(result));
    // The text in the message is cut to 200 characters because one case holds a line of 100000
    // spaces.
    EXPECT_EQ(results, c.results) << c.text.substr(0, 200);
    EXPECT_EQ(reading.unreadable, c.unreadable) << c.text.substr(0, 200);
  }
}

TEST(Journal, ALineOfManyFieldsIsCountedWhole) {
  // 255 spaces separate 256 fields, 255 of them empty. A count kept in one byte would wrap to 0
  // here, and a count that stopped after the eighth field would report the wrong number.
  const ResultReading reading = read_result_line("kerval1" + std::string(255, ' '));
  EXPECT_FALSE(reading.result);
  EXPECT_EQ(reading.reason, "it has 256 fields, a kerval1 line has 7");
}

TEST(Journal, AnImportTakesOnlyNewGoodLinesAndSaysWhyEachBadOneIsRefused) {
  const std::string a = line("2026-12-25T03:22:58Z", "Chess", "C-3MP3PJJSQ", "-", "solved", "61");
  const std::string b = line("2026-12-25T04:00:00Z", "Chess", "C-3MP3PJJSQ", "-", "missed", "9");
  // Only the first line is in the journal beforehand, so the import meets one duplicate of the
  // journal and, with the second copy of b, one duplicate within its own text.
  const std::vector<Result> existing = {read_result_line(a).result.value()};
  const ImportPlan plan =
      plan_import(existing, a + "\r\n" + "nonsense\n\n" + b + "\n" + b + "\n" + b.substr(0, 25));
  EXPECT_EQ(plan.new_lines, b + "\n");
  EXPECT_EQ(plan.new_count, 1u);
  EXPECT_EQ(plan.duplicates, 2u);
  EXPECT_EQ(plan.refused, 2u);
  ASSERT_EQ(plan.refusals.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests a prefix. Lines are numbered
  // from 1 and empty ones are counted too: the torn line is the sixth because of the empty third.
  EXPECT_EQ(plan.refusals[0].rfind("line 2: not a result line", 0), 0u) << plan.refusals[0];
  EXPECT_EQ(plan.refusals[1].rfind("line 6: ", 0), 0u) << plan.refusals[1];
  EXPECT_EQ(import_summary(plan), "imported 1 result; 2 were already there; 2 lines refused");

  // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
  // of the escape. The zero byte is added separately, since a string built from a literal ends at
  // its first zero.
  std::string binary_text = b +
                            "\n\x7f"
                            "ELF";
  binary_text += '\0';
  // The text begins with b, a good line that the journal does not have, yet nothing of it is
  // imported: a text refused whole yields no new lines at all.
  const ImportPlan binary = plan_import(existing, binary_text);
  EXPECT_FALSE(binary.refused_whole.empty());
  EXPECT_TRUE(binary.new_lines.empty());
}

// Thousands of results, each line twice: the index that finds them grows many times, and
// every result is still found once, in the text's order.
TEST(Journal, AnImportOfThousandsFindsEveryResultOnce) {
  constexpr int count = 5000;
  std::string text, expected;
  std::vector<Result> existing;
  for (int i = 0; i < count; ++i) {
    const std::string one = chess_line(i);
    // i / 2 is never larger than i, so the second line repeats a result already met, for i = 0 the
    // one just before it. Half of the 10000 lines are therefore duplicates within the text.
    text += one + "\n" + chess_line(i / 2) + "\n";
    if (i % 3 == 0)
      existing.push_back(read_result_line(one).result.value());
    else
      expected += one + "\n";
  }
  const ImportPlan plan = plan_import(existing, text);
  EXPECT_EQ(plan.new_lines, expected);
  // The journal already holds i = 0, 3, ..., 4998, which is (5000 + 2) / 3 = 1667 results, leaving
  // 3333 new ones. The other 6667 of the 10000 lines are duplicates.
  EXPECT_EQ(plan.new_count, static_cast<std::size_t>(count - (count + 2) / 3));
  EXPECT_EQ(plan.duplicates, static_cast<std::size_t>(2 * count) - plan.new_count);
  EXPECT_EQ(read_journal(text).results.size(), static_cast<std::size_t>(count));
}

// A file of nothing but bad lines: the first few told by number, all of them counted.
TEST(Journal, AnImportTellsTheFirstRefusalsAndCountsThemAll) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "nonsense\n";
  const ImportPlan plan = plan_import({}, text);
  // This must be an ASSERT, as back() on an empty vector is undefined. The list stops at
  // told_refusals, while the count below goes on to 1000; since every line is bad, the last one
  // told has that same line number.
  ASSERT_EQ(plan.refusals.size(), told_refusals);
  EXPECT_EQ(plan.refusals.back().rfind("line " + std::to_string(told_refusals) + ": ", 0), 0u);
  EXPECT_EQ(plan.refused, 1000u);
  EXPECT_EQ(import_summary(plan), "imported 0 results; 0 were already there; 1000 lines refused");
}

// A daily result of a game: the puzzle of `date`, ended at `ended`.
Result daily(Variant variant, const char* date, const char* ended, Outcome outcome,
             std::int64_t seconds = 60) {
  // The puzzle's date and the moment of ending are given separately, so a daily played on a later
  // day can be built. No offset is given, so the ending counts in UTC.
  return {moment_of(ended), daily_puzzle(day_of(date), variant), day_of(date), outcome, seconds};
}

// A daily result that ended at noon of its own date.
Result at_noon(Variant variant, const char* date, Outcome outcome) {
  return daily(variant, date, (std::string(date) + "T12:00:00Z").c_str(), outcome);
}

constexpr Variant X = Variant::Xiangqi;
constexpr Variant C = Variant::Chess;
constexpr Outcome Solved = Outcome::Solved;
constexpr Outcome Missed = Outcome::Missed;

// A date counts when the earliest result of its daily, by time of ending and not by place in the
// journal, is Solved and ended on that date. A solve after a miss therefore does not help, and a
// miss after a solve does not hurt.
TEST(Statistics, StreaksCountDailiesSolvedOnTheirOwnDateEndingTodayOrYesterday) {
  struct Case {
    const char* name;
    // The date is passed in and not read from the clock, so the cases give the same answer on
    // whichever day they run.
    const char* today;
    std::vector<Result> results;
    // The run that reaches today, or yesterday when today has no counting result. With the 21st,
    // 22nd, 24th and 25th solved, the gap on the 23rd leaves 2.
    int current;
    // The longest run anywhere in the past, unaffected by today: three days in November give 3
    // although the current streak is 1.
    int best;
  };
  // clang-format off
  const Case cases[] = {
      // name, today, the results, the current streak and the best
      {"nothing", "2026-12-25", {}, 0, 0},
      {"today", "2026-12-25", {daily(X, "2026-12-25", "2026-12-25T08:00:00Z", Solved)}, 1, 1},
      {"yesterday still counts", "2026-12-25",
       {daily(X, "2026-12-24", "2026-12-24T23:59:59Z", Solved)}, 1, 1},
      {"the day before yesterday no longer", "2026-12-25",
       {at_noon(X, "2026-12-23", Solved)}, 0, 1},
      {"a gap of one day", "2026-12-25",
       {at_noon(X, "2026-12-21", Solved), at_noon(X, "2026-12-22", Solved),
        at_noon(X, "2026-12-24", Solved), at_noon(X, "2026-12-25", Solved)}, 2, 2},
      {"a daily missed, then solved on a replay", "2026-12-25",
       {at_noon(X, "2026-12-24", Missed), daily(X, "2026-12-24", "2026-12-24T12:05:00Z", Solved),
        at_noon(X, "2026-12-25", Solved), daily(X, "2026-12-25", "2026-12-25T13:00:00Z", Missed)},
       1, 1},
      {"the replay written first in the journal", "2026-12-25",
       {daily(X, "2026-12-25", "2026-12-25T12:05:00Z", Solved), at_noon(X, "2026-12-25", Missed)},
       0, 0},
      {"a past day played later", "2026-12-25",
       {daily(X, "2026-12-24", "2026-12-25T00:00:01Z", Solved), at_noon(X, "2026-12-25", Solved)},
       1, 1},
      {"a missed day breaks it", "2026-12-25",
       {at_noon(X, "2026-12-24", Missed), at_noon(X, "2026-12-25", Solved)}, 1, 1},
      {"a leap day", "2024-03-01",
       {at_noon(X, "2024-02-28", Solved), at_noon(X, "2024-02-29", Solved),
        at_noon(X, "2024-03-01", Solved)}, 3, 3},
      {"the year change, lines out of order", "2027-01-01",
       {daily(X, "2027-01-01", "2027-01-01T00:10:00Z", Solved), at_noon(X, "2026-12-30", Solved),
        daily(X, "2026-12-31", "2026-12-31T23:50:00Z", Solved), at_noon(X, "2026-12-28", Solved)},
       3, 3},
      {"another game's day is not this game's", "2026-12-25",
       {at_noon(C, "2026-12-24", Solved), at_noon(X, "2026-12-25", Solved)}, 1, 1},
      {"a best streak in the past", "2026-12-25",
       {at_noon(X, "2026-11-01", Solved), at_noon(X, "2026-11-02", Solved),
        at_noon(X, "2026-11-03", Solved), at_noon(X, "2026-12-25", Solved)}, 1, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    const Streak streak = daily_streak(c.results, X, day_of(c.today));
    EXPECT_EQ(streak.current, c.current) << c.name;
    EXPECT_EQ(streak.best, c.best) << c.name;
    const Statistics statistics = compute_statistics(c.results, day_of(c.today));
    // The streak shown in the statistics must agree with the one daily_streak gives for the same
    // game and day.
    EXPECT_EQ(statistics.games[static_cast<int>(X)].current_streak, c.current) << c.name;
  }
}

TEST(Statistics, AllGamesTogetherCountADateWhenAnyGameWasSolvedOnIt) {
  // Chess alone has a gap on the 24th, which Xiangqi fills, so the dates together run from the
  // 23rd to the 25th. The 25th, solved in both games, counts once: 3, not 4.
  const std::vector<Result> results = {
      at_noon(C, "2026-12-23", Solved), at_noon(X, "2026-12-24", Solved),
      at_noon(C, "2026-12-25", Solved), at_noon(X, "2026-12-25", Solved)};
  const Statistics statistics = compute_statistics(results, day_of("2026-12-25"));
  EXPECT_EQ(statistics.total.current_streak, 3);
  EXPECT_EQ(statistics.games[static_cast<int>(C)].current_streak, 1);
  EXPECT_EQ(statistics.games[static_cast<int>(C)].best_streak, 1);
}

TEST(Statistics, CountsSharesAndTimesOfEachGameAndInTotal) {
  // A free puzzle has no daily date, so it adds to the finished and missed counts but to no day of
  // the week and no streak.
  const Result free_missed = {moment_of("2026-12-20T10:00:00Z"),
                              read_puzzle_code("C-3MP3PJJSQ").code.value(), std::nullopt,
                              Outcome::Missed, 500};
  const std::vector<Result> results = {
      // The week's first result of a daily is its outcome; a later one does not change it.
      daily(X, "2026-12-25", "2026-12-25T12:00:00Z", Missed, 30),
      daily(X, "2026-12-25", "2026-12-25T12:10:00Z", Solved, 91),
      daily(X, "2026-12-19", "2026-12-19T12:00:00Z", Solved, 60),
      daily(X, "2026-12-18", "2026-12-18T12:00:00Z", Outcome::Revealed, 10),
      daily(C, "2026-12-20", "2026-12-25T09:00:00Z", Solved, 45),
      free_missed,
  };
  const Statistics s = compute_statistics(results, day_of("2026-12-25"));
  const Tallies& x = s.games[static_cast<int>(X)];
  // Four Xiangqi results make three finished: the solve at 12:10 follows the miss of the same
  // daily and counts as a replay only.
  EXPECT_EQ(x.finished, 3);
  EXPECT_EQ(x.solved, 1);
  EXPECT_EQ(x.revealed, 1);
  EXPECT_EQ(x.missed, 1);
  EXPECT_EQ(x.replays, 1);
  // Only times of counted solves compete: the 30 s of the miss and the 10 s of the revealed puzzle
  // are shorter but are left out.
  EXPECT_EQ(x.best_time, 60);
  // 2026-12-19 is the oldest of the seven days, 2026-12-18 one before them.
  EXPECT_EQ(x.week[0], Solved);
  EXPECT_EQ(x.week[6], Missed);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(x.week[i]) << i;
  // The week goes by the puzzle's date, 20 December, although it was solved on the 25th. A streak
  // would not count that day.
  EXPECT_EQ(s.games[static_cast<int>(C)].week[1], Solved);  // a past day played later
  EXPECT_EQ(s.total.finished, 5);
  EXPECT_EQ(s.total.solved, 2);
  EXPECT_EQ(s.total.missed, 2);
  EXPECT_EQ(s.total.replays, 1);
  // Each entry is the number of games solved for that date, oldest first: Xiangqi's 19th and
  // Chess's 20th. The last is 0 because the 25th was missed first.
  EXPECT_EQ(s.total.week_solved, (std::array<int, 7>{1, 1, 0, 0, 0, 0, 0}));

  // The rows are searched for with a newline at both ends, so spacing and column widths must match
  // exactly and a longer row cannot pass.
  const std::string table = format_statistics(s, day_of("2026-12-25"));
  // Xiangqi: 1 of 3 solved is 33%, in 1:00; the total: 2 of 5 is 40%, the mean of 60 and
  // 45 s is 52.5 s, shown 0:53, best 0:45.
  EXPECT_NE(
      table.find(
          "\nXiangqi         3      1        1      1     33%   1:00   1:00       0        1\n"),
      std::string::npos)
      << table;
  // The best streak is 1, not 2: the puzzles of the 19th and the 20th were both solved, but the
  // latter only on the 25th.
  EXPECT_NE(
      table.find(
          "\nTotal           5      2        1      2     40%   0:53   0:45       0        1\n"),
      std::string::npos)
      << table;
  EXPECT_NE(table.find("\nReplays of daily puzzles, which count only once: Xiangqi 1\n"),
            std::string::npos)
      << table;
  EXPECT_NE(
      table.find("\n            12-19    12-20    12-21    12-22    12-23    12-24    12-25\n"),
      std::string::npos)
      << table;
  // Days without a daily result show a dash, and the 25th stays "missed" despite the later solve.
  EXPECT_NE(
      table.find("\nXiangqi    solved        -        -        -        -        -   missed\n"),
      std::string::npos)
      << table;
}

TEST(Share, TellsTheOutcomeTimeAndStreakAndTheCodeButNoSquare) {
  const std::string code = daily_code("2027-01-01", X);
  struct Case {
    Result result;
    int streak;
    std::string text;
  };
  // The streak is printed as passed in, whatever the outcome, but only when the game ended on the
  // puzzle's own date. In the last case it ended two days later, so the day of play takes its
  // place and the 7 does not appear.
  const Case cases[] = {
      {daily(X, "2027-01-01", "2027-01-01T10:00:00Z", Solved, 151), 4,
       "kerval daily 2027-01-01 Xiangqi: solved in 2:31, streak 4\n" + code + "\n"},
      {daily(X, "2027-01-01", "2027-01-01T10:00:00Z", Missed, 75), 3,
       "kerval daily 2027-01-01 Xiangqi: missed after 1:15, streak 3\n" + code + "\n"},
      {daily(X, "2027-01-01", "2027-01-01T10:00:00Z", Outcome::Revealed, 9), 0,
       "kerval daily 2027-01-01 Xiangqi: solution shown after 0:09, streak 0\n" + code + "\n"},
      {daily(X, "2027-01-01", "2027-01-03T10:00:00Z", Solved, 151), 7,
       "kerval daily 2027-01-01 Xiangqi: solved in 2:31, played 2027-01-03\n" + code + "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(share_text(c.result, c.streak), c.text);
  Result free = cases[0].result;
  // Without a daily date there is nothing to share, and the text is empty even though the puzzle,
  // outcome and streak are still given.
  free.daily.reset();
  EXPECT_EQ(share_text(free, 4), "");
}

}  // namespace
}  // namespace kerval
