// Results of puzzles played in the program: the line each outcome leaves in the journal, the
// share text, title and clipboard of a daily puzzle, a reveal kept however the puzzle is left,
// replays, and the player's own date at the game keys in every zone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/command_line.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/game.hpp"
#include "frontend/prompt.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/results_record.hpp"
#include "platform/clock.hpp"
#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/platform.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/puzzle_games.hpp"
#include "results/dates.hpp"

namespace kerval {
namespace {

// The test's clock: 2026-12-25T10:00:00Z in UTC until a stage moves it.
std::int64_t now = 0;
std::int32_t zone = 0;
ClockReading test_clock() { return {now, zone}; }
constexpr std::int64_t start_moment = 1798192800;

constexpr std::int32_t hours = 3600;

// The keys that place figure k on the square the hidden placement gives figure `on`.
std::vector<std::string> place(Variant variant, int figure, int on) {
  // `on` counts from 1, the roster from 0. The puzzle must already be generated, or the square is
  // that of an earlier board.
  const Square square = hidden_placement[roster(variant)[on - 1].slot];
  const int labelled = grid_row_to_label_row(variant, square.row);
  // Row 10 is typed as '0' to stay a single key: figure 3 on column 5, labelled row 10, gives "3",
  // "E", "0".
  return {std::to_string(figure), std::string(1, static_cast<char>('A' + square.column - 1)),
          std::string(1, labelled == 10 ? '0' : static_cast<char>('0' + labelled))};
}

// How a test plays: its keys once the counts are drawn, made from the hidden placement.
enum class Play {
  Right,
  EnterThenRight,
  AllOnOneSquare,
  Escape,               // Esc at the figure prompt: back to the menu
  EnterThenEscape,      // the solution shown, then Esc at the figure prompt
  EnterThenEscAtColumn  // the solution shown, a figure chosen, Esc: the program ends
};

// The keys in stages, each typed 151 s after the one before: the player looks at the solution
// Enter showed before placing the figures.
std::vector<std::vector<std::string>> keys_of(Play play, Variant variant) {
  const std::string esc(escape_key), enter(enter_key);
  switch (play) {
    case Play::Escape: return {{esc}};
    case Play::EnterThenEscape: return {{enter, esc}};
    case Play::EnterThenEscAtColumn: return {{enter, "1", esc}};
    default: break;
  }
  std::vector<std::string> keys;
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    for (auto& key : place(variant, figure, play == Play::AllOnOneSquare ? 1 : figure))
      keys.push_back(key);
  if (play == Play::EnterThenRight) return {{enter}, keys};
  return {keys};
}

// What the window showed while the verdict waited for its key: the title, then the title and
// the clipboard after the copy key.
struct AtTheVerdict {
  std::string title;
  std::string title_after_copy;
  std::string clipboard;
};

class ResultsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_fresh_program();
    set_graphics_mode();
    now = start_moment;
    zone = 0;
    clock_source = test_clock;
  }

  // Plays a puzzle as `start` begins it; the player takes 151 seconds. At the verdict the copy
  // key is pressed, as the window hands it over, before the key that leaves the verdict.
  AtTheVerdict play(Play play, const std::function<void()>& start) {
    AtTheVerdict seen;
    int stage = 0;
    std::vector<std::vector<std::string>> stages;
    headless_feeder = [&] {
      if (stage == 0) stages = keys_of(play, dialogue_variant);
      if (stage < static_cast<int>(stages.size())) {
        now += 151;
        for (auto& key : stages[stage++]) headless_script.push_back(key);
        return;
      }
      if (dialogue_prompt != Prompt::Verdict) return;
      seen.title = headless_window_title;
      if (copy_key_pressed != nullptr) copy_key_pressed();
      seen.title_after_copy = headless_window_title;
      seen.clipboard = headless_clipboard;
      headless_script.push_back("x");
    };
    start();
    clear_count_grids();  // as the menu pass between two puzzles does
    return seen;
  }
};

// Must be the day of start_moment, since streaks and the "played" date depend on it.
const std::int64_t today = 20812;  // 2026-12-25

std::string code_of(std::int64_t day, Variant game) {
  return format_puzzle_code(daily_puzzle(day, game));
}

TEST_F(ResultsPlayTest, EachOutcomeOfADailyLeavesItsLineShareTextTitleAndClipboard) {
  struct Case {
    Play play;
    const char* outcome;
    const char* share;
  };
  const Case cases[] = {
      {Play::Right, "solved", "solved in 2:31, streak 1"},
      {Play::EnterThenRight, "revealed", "solution shown after 2:31, streak 0"},
      {Play::AllOnOneSquare, "missed", "missed after 2:31, streak 0"},
  };
  for (const Case& c : cases) {
    SetUp();
    const std::string code = code_of(today, Variant::Xiangqi);
    const AtTheVerdict seen =
        play(c.play, [&] { play_puzzle_code(daily_puzzle(today, Variant::Xiangqi)); });
    EXPECT_EQ(headless_journal,
              std::vector<std::string>{"kerval2 2026-12-25T10:02:31Z Xiangqi " + code +
                                       " 2026-12-25 " + c.outcome + " 151 +00:00"})
        << c.outcome;
    const std::string share =
        "kerval daily 2026-12-25 Xiangqi: " + std::string(c.share) + "\n" + code + "\n";
    EXPECT_EQ(headless_share_texts, std::vector<std::string>{share}) << c.outcome;
    EXPECT_EQ(seen.title, "Kerval generator: daily 2026-12-25 Xiangqi: " + std::string(c.share));
    EXPECT_EQ(seen.title_after_copy, seen.title + " \u2014 share text copied");
    EXPECT_EQ(seen.clipboard, share);
    // Once the verdict is left, the copy key has nothing to copy and the title is plain.
    EXPECT_EQ(copy_key_pressed, nullptr);
    EXPECT_EQ(headless_window_title, "Kerval generator");
  }
}

TEST_F(ResultsPlayTest, AReplayIsKeptAndShownAsOneAndTheDaysResultStaysItsFirst) {
  const PuzzleCode daily = daily_puzzle(today, Variant::Chess);
  const std::string code = format_puzzle_code(daily);
  struct Case {
    const char* name;
    Play first;
    const char* first_line;  // the first play's line, after the code and date
    const char* share;
  };
  const Case cases[] = {
      {"missed, then solved on a replay", Play::AllOnOneSquare, "missed 151",
       "missed after 2:31, streak 0"},
      // Enter shows the solution, Esc leaves: the reveal is kept at once.
      {"Enter, Esc and a replay", Play::EnterThenEscape, "revealed 151",
       "solution shown after 2:31, streak 0"},
  };
  for (const Case& c : cases) {
    SetUp();
    play(c.first, [&] { play_puzzle_code(daily); });
    const AtTheVerdict replay = play(Play::Right, [&] { play_puzzle_code(daily); });
    EXPECT_EQ(headless_journal,
              (std::vector<std::string>{
                  "kerval2 2026-12-25T10:02:31Z Chess " + code + " 2026-12-25 " + c.first_line +
                      " +00:00",
                  "kerval2 2026-12-25T10:05:02Z Chess " + code + " 2026-12-25 solved 151 +00:00"}))
        << c.name;
    const std::string share =
        "kerval daily 2026-12-25 Chess: " + std::string(c.share) + "\n" + code + "\n";
    EXPECT_EQ(headless_share_texts.back(), share) << c.name;
    EXPECT_EQ(replay.clipboard, share) << c.name;
    EXPECT_EQ(replay.title,
              "Kerval generator: daily 2026-12-25 Chess replayed: solved in 2:31; "
              "the day's result stays " +
                  std::string(c.share))
        << c.name;
  }
}

TEST_F(ResultsPlayTest, EscAtTheColumnPromptAfterEnterEndsTheProgramWithTheRevealKept) {
  const PuzzleCode code = read_puzzle_code("X-ZVEBN63P9").code.value();
  EXPECT_THROW(play(Play::EnterThenEscAtColumn, [&] { play_puzzle_code(code); }), ProgramEnded);
  EXPECT_EQ(headless_journal,
            std::vector<std::string>{
                "kerval2 2026-12-25T10:02:31Z Xiangqi X-ZVEBN63P9 - revealed 151 +00:00"});
}

TEST_F(ResultsPlayTest, ADailyLeftBeforeItsEndGoesOnWithItsTimeFromItsFirstOpening) {
  const PuzzleCode daily = daily_puzzle(today, Variant::Shogi);
  play(Play::Escape, [&] { play_puzzle_code(daily); });
  EXPECT_TRUE(headless_journal.empty());
  EXPECT_TRUE(headless_share_texts.empty());
  now += 600;  // ten minutes at the menu, and another daily meanwhile
  play(Play::Right, [] { play_puzzle_code(daily_puzzle(today, Variant::Chess)); });
  play(Play::Right, [&] { play_puzzle_code(daily); });
  // 151 s, 600 s, the Chess puzzle's 151 s and 151 s more.
  EXPECT_NE(headless_journal.back().find(" 2026-12-25 solved 1053 +00:00"), std::string::npos)
      << headless_journal.back();
  // Another puzzle, not a daily, is timed from its own opening, and a daily once ended too.
  play(Play::Escape, [] { play_puzzle_code(read_puzzle_code("X-ZVEBN63P9").code.value()); });
  play(Play::Right, [] { play_puzzle_code(read_puzzle_code("X-ZVEBN63P9").code.value()); });
  EXPECT_NE(headless_journal.back().find(" - solved 151 "), std::string::npos)
      << headless_journal.back();
  play(Play::Right, [&] { play_puzzle_code(daily); });
  EXPECT_NE(headless_journal.back().find(" 2026-12-25 solved 151 "), std::string::npos)
      << headless_journal.back();
}

TEST_F(ResultsPlayTest, ThePastDaysAndTheStreakOfTheGamePlayed) {
  puzzle_seeds = PuzzleSeeds::Daily;
  daily_day = today - 5;
  play(Play::Right, [] { play_game(Variant::Chess); });
  EXPECT_EQ(headless_share_texts.back(),
            "kerval daily 2026-12-20 Chess: solved in 2:31, played 2026-12-25\n" +
                code_of(today - 5, Variant::Chess) + "\n");
  // Xiangqi's daily two days ago and Chess's yesterday, each on its date: every game together
  // has a streak of 3 with today's Chess, Chess alone one of 2.
  headless_journal.push_back("kerval1 2026-12-23T09:00:00Z Xiangqi " +
                             code_of(today - 2, Variant::Xiangqi) + " 2026-12-23 solved 50");
  headless_journal.push_back("kerval2 2026-12-24T09:00:00Z Chess " +
                             code_of(today - 1, Variant::Chess) + " 2026-12-24 solved 50 +09:00");
  daily_day.reset();
  const AtTheVerdict seen = play(Play::Right, [] { play_game(Variant::Chess); });
  EXPECT_EQ(headless_share_texts.back(),
            "kerval daily 2026-12-25 Chess: solved in 2:31, streak 2\n" +
                code_of(today, Variant::Chess) + "\n");
  EXPECT_EQ(seen.title, "Kerval generator: daily 2026-12-25 Chess: solved in 2:31, streak 2");
}

TEST_F(ResultsPlayTest, TheFirstDailyOf1970IsADailyPuzzle) {
  play(Play::Right, [] { play_puzzle_code(daily_puzzle(0, Variant::Makruk)); });
  EXPECT_NE(headless_journal.back().find(" 1970-01-01 solved 151 "), std::string::npos)
      << headless_journal.back();
  EXPECT_EQ(headless_share_texts.size(), 1u);
}

TEST_F(ResultsPlayTest, APuzzleNotDailyLeavesALineAndNoShareText) {
  const PuzzleCode code = read_puzzle_code("X-ZVEBN63P9").code.value();
  const AtTheVerdict seen = play(Play::Right, [&] { play_puzzle_code(code); });
  EXPECT_EQ(headless_journal,
            std::vector<std::string>{
                "kerval2 2026-12-25T10:02:31Z Xiangqi X-ZVEBN63P9 - solved 151 +00:00"});
  EXPECT_TRUE(headless_share_texts.empty());
  EXPECT_EQ(copy_key_pressed, nullptr);
  EXPECT_EQ(seen.clipboard, "");
}

TEST_F(ResultsPlayTest, UnreadableLinesAreToldOnceAndKept) {
  const std::vector<std::string> bad = {"kerval1 2026-12-24T09:00:00Z Chess C-3M", "kerval2 x"};
  headless_journal = bad;
  for (Variant variant : {Variant::Chess, Variant::Shogi})
    play(Play::Right, [variant] { play_puzzle_code(daily_puzzle(today, variant)); });
  EXPECT_EQ(headless_journal_warnings,
            std::vector<std::string>{"2 lines of (memory) could not be read and were skipped; the "
                                     "journal keeps them as they are"});
  ASSERT_EQ(headless_journal.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(headless_journal.begin(), headless_journal.begin() + 2), bad);
}

TEST_F(ResultsPlayTest, AJournalThatCannotBeWrittenLeavesTheGameAsItIs) {
  const PuzzleCode code = daily_puzzle(today, Variant::Makruk);
  play(Play::Right, [&] { play_puzzle_code(code); });
  // Kept before the second round; the same code and the same keys should lead to the same picture.
  const auto kept_screen = screen;
  SetUp();
  // Set only after the first round, which needed a journal that takes its line.
  headless_journal_full = true;
  play(Play::Right, [&] { play_puzzle_code(code); });
  EXPECT_TRUE(headless_journal.empty());
  EXPECT_EQ(headless_journal_warnings.size(), 1u);
  // Compared inside EXPECT_TRUE so that a failure prints the short message, not the contents of
  // both screens.
  EXPECT_TRUE(screen == kept_screen) << "the verdict screen changed";
  // The share text does not depend on the journal line having been kept.
  EXPECT_EQ(headless_share_texts.size(), 1u);
}

// The four zones the daily is tried in: Hawaii, UTC, Tokyo and Kiribati's Line Islands, with
// the UTC moment of 2027-01-02 00:00 in each.
struct Zone {
  std::int32_t offset;
  const char* midnight;
};
constexpr Zone zones[] = {{-10 * hours, "2027-01-02T10:00:00Z"},
                          {0, "2027-01-02T00:00:00Z"},
                          {9 * hours, "2027-01-01T15:00:00Z"},
                          {14 * hours, "2027-01-01T10:00:00Z"}};

TEST_F(ResultsPlayTest, TheGameKeysGiveTheDailyOfThePlayersDateWhichTurnsAtLocalMidnight) {
  puzzle_seeds = PuzzleSeeds::Daily;
  const std::int64_t new_year = parse_date("2027-01-01").value();
  for (const Zone& z : zones) {
    zone = z.offset;
    const std::int64_t midnight = parse_moment(z.midnight).value();
    for (const auto& [moment, day] :
         {std::pair{midnight - 1, new_year}, std::pair{midnight, new_year + 1}}) {
      now = moment;
      EXPECT_EQ(next_puzzle_code(Variant::Shogi), daily_puzzle(day, Variant::Shogi))
          << z.midnight << " " << moment - midnight;
      EXPECT_EQ(daily_puzzle_day, day);
    }
    // The same instant everywhere, 2027-01-01T12:00:00Z: the 2nd already only at UTC+14.
    now = parse_moment("2027-01-01T12:00:00Z").value();
    EXPECT_EQ(daily_puzzle_day = std::nullopt, std::nullopt);
    next_puzzle_code(Variant::Chess);
    EXPECT_EQ(daily_puzzle_day, new_year + (z.offset == 14 * hours ? 1 : 0)) << z.midnight;
  }
}

TEST_F(ResultsPlayTest, ADateAfterThePlayersTodayIsNotOutYet) {
  for (const Zone& z : zones) {
    zone = z.offset;
    now = parse_moment(z.midnight).value();
    const auto daily = [](const char* date) {
      const std::vector<std::string_view> arguments = {"--daily", date};
      return parse_command_line(arguments);
    };
    EXPECT_EQ(daily("2027-01-02").error, "") << z.midnight;
    EXPECT_EQ(daily("2027-01-02").daily_day, parse_date("2027-01-02"));
    const std::string late = daily("2027-01-03").error;
    EXPECT_NE(late.find("2027-01-03 is after today, 2027-01-02 (UTC" + format_utc_offset(z.offset) +
                        "): its puzzles are not out yet"),
              std::string::npos)
        << late;
    now -= 1;
    EXPECT_NE(daily("2027-01-02").error.find("is after today, 2027-01-01"), std::string::npos)
        << z.midnight;
  }
}

TEST_F(ResultsPlayTest, AStreakKeptAtHalfPastElevenAndAcrossAChangeOfZone) {
  // Each puzzle begun at 23:27:29 local and ended 151 s later, at 23:30: three evenings in each
  // zone from 2027-01-01 on; then two evenings in Tokyo and two in Hawaii.
  struct Case {
    std::string name;
    std::vector<std::pair<std::int32_t, std::int64_t>> evenings;  // the zone, the beginning
  };
  std::vector<Case> cases;
  for (const Zone& z : zones) {
    const std::int64_t first = parse_moment(z.midnight).value() - 1951;
    cases.push_back(
        {z.midnight,
         {{z.offset, first}, {z.offset, first + 86400}, {z.offset, first + 2 * 86400}}});
  }
  cases.push_back({"a change of zone",
                   {{9 * hours, parse_moment("2027-01-01T14:27:29Z").value()},
                    {9 * hours, parse_moment("2027-01-02T14:27:29Z").value()},
                    {-10 * hours, parse_moment("2027-01-04T09:27:29Z").value()},
                    {-10 * hours, parse_moment("2027-01-05T09:27:29Z").value()}}});
  for (const Case& c : cases) {
    SetUp();
    puzzle_seeds = PuzzleSeeds::Daily;
    for (std::size_t i = 0; i < c.evenings.size(); ++i) {
      zone = c.evenings[i].first;
      now = c.evenings[i].second;
      play(Play::Right, [] { play_game(Variant::Makruk); });
      EXPECT_NE(headless_journal.back().find(" solved 151 " + format_utc_offset(zone)),
                std::string::npos)
          << headless_journal.back();
      EXPECT_NE(headless_share_texts.back().find(", streak " + std::to_string(i + 1) + "\n"),
                std::string::npos)
          << c.name << ", evening " << i << ": " << headless_share_texts.back();
    }
  }
}

}  // namespace
}  // namespace kerval
