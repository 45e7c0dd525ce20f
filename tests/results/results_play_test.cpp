// Results of puzzles played in the program: the line each outcome leaves in the journal and
// the share text of a daily puzzle; a puzzle left with Esc leaves none.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/fresh_program.hpp"
#include "frontend/game.hpp"
#include "frontend/prompt.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/results_record.hpp"
#include "platform/clock.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/puzzle_games.hpp"
#include "results/dates.hpp"

namespace kerval {
namespace {

// The test's clock: 2026-12-25T10:00:00Z until a stage moves it.
std::time_t now = 0;
ClockReading test_clock() { return {now, 0}; }
constexpr std::time_t start_moment = 1798192800;

// The keys that place figure k on the square the hidden placement gives figure `on`.
std::vector<std::string> place(Variant variant, int figure, int on) {
  const Square square = hidden_placement[roster(variant)[on - 1].slot];
  const int labelled = grid_row_to_label_row(variant, square.row);
  return {std::to_string(figure), std::string(1, static_cast<char>('A' + square.column - 1)),
          std::string(1, labelled == 10 ? '0' : static_cast<char>('0' + labelled))};
}

// How a test plays: its keys once the counts are drawn, made from the hidden placement.
enum class Play { Right, EnterThenRight, AllOnOneSquare, Escape };

std::vector<std::string> keys_of(Play play, Variant variant) {
  std::vector<std::string> keys;
  if (play == Play::Escape) return {std::string(escape_key)};
  if (play == Play::EnterThenRight) keys.emplace_back(enter_key);
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    for (auto& key : place(variant, figure, play == Play::AllOnOneSquare ? 1 : figure))
      keys.push_back(key);
  keys.push_back("x");  // the key after the verdict
  return keys;
}

class ResultsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_fresh_program();
    set_graphics_mode();
    now = start_moment;
    clock_source = test_clock;
    puzzle_seeds = PuzzleSeeds::Clock;
    daily_day.reset();
  }
  void TearDown() override { puzzle_seeds = PuzzleSeeds::Clock; }

  // Plays `code` as a game key would; the player takes 151 seconds.
  void play(Play play, const std::function<void()>& start) {
    bool fed = false;
    headless_feeder = [&] {
      if (fed) return;
      fed = true;
      now += 151;
      for (auto& key : keys_of(play, dialogue_variant)) headless_script.push_back(key);
    };
    start();
  }
};

const std::int64_t today = 20812;  // 2026-12-25

TEST_F(ResultsPlayTest, EachOutcomeOfADailyPuzzleLeavesItsLineAndShareText) {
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
    const PuzzleCode code = daily_puzzle(today, Variant::Xiangqi);
    const std::string text = format_puzzle_code(code);
    play(c.play, [&] { play_puzzle_code(code); });
    EXPECT_EQ(headless_journal,
              std::vector<std::string>{"kerval1 2026-12-25T10:02:31Z Xiangqi " + text +
                                       " 2026-12-25 " + c.outcome + " 151"})
        << c.outcome;
    EXPECT_EQ(headless_share_texts,
              std::vector<std::string>{"kerval daily 2026-12-25 Xiangqi: " + std::string(c.share) +
                                       "\n" + text + "\n"})
        << c.outcome;
  }
}

TEST_F(ResultsPlayTest, APastDayFromTheGameKeysSaysWhenItWasPlayedAndAStreakGrows) {
  puzzle_seeds = PuzzleSeeds::Daily;
  daily_day = today - 5;
  play(Play::Right, [] { play_game(Variant::Chess); });
  const std::string past = format_puzzle_code(daily_puzzle(today - 5, Variant::Chess));
  EXPECT_EQ(headless_share_texts.back(),
            "kerval daily 2026-12-20 Chess: solved in 2:31, played 2026-12-25\n" + past + "\n");
  // Yesterday's daily solved yesterday, then today's: a streak of 2.
  headless_journal.push_back("kerval1 2026-12-24T09:00:00Z Chess " +
                             format_puzzle_code(daily_puzzle(today - 1, Variant::Chess)) +
                             " 2026-12-24 solved 50");
  daily_day = today;
  clear_count_grids();  // as the menu pass between two puzzles does
  play(Play::Right, [] { play_game(Variant::Chess); });
  EXPECT_NE(headless_share_texts.back().find("solved in 2:31, streak 2\n"), std::string::npos)
      << headless_share_texts.back();
}

TEST_F(ResultsPlayTest, APuzzleNotDailyLeavesALineAndNoShareText) {
  const PuzzleCode code = read_puzzle_code("X-ZVEBN63P9").code.value();
  play(Play::Right, [&] { play_puzzle_code(code); });
  EXPECT_EQ(headless_journal, std::vector<std::string>{
                                  "kerval1 2026-12-25T10:02:31Z Xiangqi X-ZVEBN63P9 - solved 151"});
  EXPECT_TRUE(headless_share_texts.empty());
}

TEST_F(ResultsPlayTest, EscAtTheFigurePromptLeavesNoResult) {
  play(Play::Escape, [] { play_puzzle_code(daily_puzzle(today, Variant::Shogi)); });
  EXPECT_TRUE(headless_journal.empty());
  EXPECT_TRUE(headless_share_texts.empty());
}

TEST_F(ResultsPlayTest, UnreadableLinesAreToldOnceAndKept) {
  const std::vector<std::string> bad = {"kerval1 2026-12-24T09:00:00Z Chess C-3M", "kerval2 x"};
  headless_journal = bad;
  for (Variant variant : {Variant::Chess, Variant::Shogi}) {
    clear_count_grids();  // as the menu pass between two puzzles does
    play(Play::Right, [variant] { play_puzzle_code(daily_puzzle(today, variant)); });
  }
  EXPECT_EQ(headless_journal_warnings,
            std::vector<std::string>{"2 lines of (memory) could not be read and were skipped; the "
                                     "journal keeps them as they are"});
  ASSERT_EQ(headless_journal.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(headless_journal.begin(), headless_journal.begin() + 2), bad);
}

TEST_F(ResultsPlayTest, AJournalThatCannotBeWrittenLeavesTheGameAsItIs) {
  const PuzzleCode code = daily_puzzle(today, Variant::Makruk);
  play(Play::Right, [&] { play_puzzle_code(code); });
  const auto kept_screen = screen;
  SetUp();
  headless_journal_full = true;
  play(Play::Right, [&] { play_puzzle_code(code); });
  EXPECT_TRUE(headless_journal.empty());
  EXPECT_EQ(headless_journal_warnings.size(), 1u);
  EXPECT_TRUE(screen == kept_screen) << "the verdict screen changed";
  EXPECT_EQ(headless_share_texts.size(), 1u);
}

}  // namespace
}  // namespace kerval
