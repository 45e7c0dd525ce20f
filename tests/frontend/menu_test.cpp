// The main menu screen and its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "board/board.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "platform/clock.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/generate.hpp"

namespace kerval {
namespace {

// Draws the menu on the headless platform and reads the result back from global state: pixels from
// the screen, characters from the text shadow, and the grids and colours left behind. Tests of the
// picture call draw_menu alone. Tests of the keys call run_menu_pass, with keys queued beforehand
// or pushed while it runs, and tell from its return or its exception how the pass ended. Because
// all of this state is shared, each test begins with start_fresh_program.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }
};

// Outermost pixels of a frame, themselves part of it. The top edge is y 2 for every panel and so
// is not stored.
struct PanelEdges {
  int left, right, bottom;
};
// The third panel reaches 48 pixels lower than the others, the height of one more legend entry.
constexpr PanelEdges panel_edges[] = {
    {2, 122, 338}, {128, 248, 338}, {254, 394, 386}, {400, 637, 338}};

TEST_F(MenuTest, EachPanelHasAYellowFrameAndADarkGreyHeaderBand) {
  draw_menu();
  for (const auto& p : panel_edges) {
    SCOPED_TRACE(p.left);
    for (int x = p.left; x <= p.right; ++x)
      for (int y = 2; y <= 4; ++y) ASSERT_EQ(pixel_at(x, y), 14) << x << "," << y;
    // The side bars are three pixels wide, d counting inwards from each edge.
    for (int y = 2; y <= p.bottom; ++y)
      for (int d = 0; d <= 2; ++d) {
        ASSERT_EQ(pixel_at(p.left + d, y), 14) << "left bar " << y;
        ASSERT_EQ(pixel_at(p.right - d, y), 14) << "right bar " << y;
      }
    for (int x = p.left; x <= p.right; ++x)
      for (int y = p.bottom - 2; y <= p.bottom; ++y) ASSERT_EQ(pixel_at(x, y), 14);
    for (int x = p.left + 2; x <= p.right - 2; ++x)
      for (int y = 42; y <= 44; ++y) ASSERT_EQ(pixel_at(x, y), 14) << "divider";
    // The band is dark grey except where the header text paints its yellow glyph pixels.
    for (int x = p.left + 3; x <= p.right - 3; ++x)
      for (int y = 5; y <= 41; ++y) {
        // Yellow is allowed only at y 16 to 31, the pixels of text row 2, where the headers are
        // printed.
        const int colour = pixel_at(x, y);
        ASSERT_TRUE(colour == 8 || (colour == 14 && y >= 16 && y <= 31)) << x << "," << y;
      }
    // Just outside the frame stays black.
    EXPECT_EQ(pixel_at(p.left - 1, 20), 0);
    EXPECT_EQ(pixel_at(p.right + 1, 20), 0);
    EXPECT_EQ(pixel_at(p.left + 10, 1), 0);
    EXPECT_EQ(pixel_at(p.left + 10, p.bottom + 1), 0);
  }
}

// Whether every pixel of the text cell is the foreground or the background, with at least one
// of each unless the character is blank.
void expect_cell_colours(int row, int column, int foreground, int background) {
  // Rows and columns count from 1 and a cell is 8 by 16 pixels: row 2, column 4 covers x 24 to 31
  // and y 16 to 31.
  int ink = 0, paper = 0;
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 8; x < column * 8; ++x) {
      const int colour = pixel_at(x, y);
      ASSERT_TRUE(colour == foreground || colour == background)
          << "cell " << row << "," << column << " pixel " << x << "," << y;
      (colour == foreground ? ink : paper)++;
    }
  // A blank has no foreground pixel to find. The shadow counts from 0, hence the - 1.
  if (text_shadow[row - 1][column - 1] != ' ') {
    EXPECT_GT(ink, 0) << row << "," << column;
  }
  EXPECT_GT(paper, 0) << row << "," << column;
}

TEST_F(MenuTest, EveryTextStandsAtItsRowColumnAndColours) {
  draw_menu();
  struct Line {
    int row, column, foreground, background;
    std::string text;
  };
  // 18 bytes and a corner at each end make 20, the width of the middle line with its two side
  // bars.
  const std::string bar(18, '\xCD');
  const Line lines[] = {
      {2, 4, 14, 8, "1 - Chess"},
      {2, 19, 14, 8, "2 - Makruk"},
      {2, 36, 14, 8, "3 - Xiangqi"},
      {2, 61, 14, 8, "4 - Shogi"},
      {23, 7, 12, 0, "\xC9" + bar + "\xBB"},
      {24, 7, 12, 0, "\xBA Kerval generator \xBA"},
      {25, 7, 12, 0, "\xC8" + bar + "\xBC"},
      {23, 52, 10, 0, "Press number to select game,"},
      {24, 57, 10, 0, "Enter to solution,"},
      {25, 59, 10, 0, "or Esc to exit."},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.text);
    EXPECT_EQ(shadow_row(line.row).substr(line.column - 1, line.text.size()), line.text);
    for (int k = 0; k < static_cast<int>(line.text.size()); ++k)
      expect_cell_colours(line.row, line.column + k, line.foreground, line.background);
  }
  // Nothing else is printed on those rows before or after the texts.
  EXPECT_EQ(shadow_row(23).substr(0, 6), std::string(6, ' '));
  // The box ends in column 26 and the text on the right starts in column 57, which leaves these 30
  // columns blank.
  EXPECT_EQ(shadow_row(24).substr(26, 30), std::string(30, ' '));
  EXPECT_EQ(shadow_row(25).substr(73), std::string(7, ' '));
  // The colours that draw_menu leaves set for whatever prints next.
  EXPECT_EQ(text_foreground, 11);
  EXPECT_EQ(text_background, 0);
}

TEST_F(MenuTest, TheMenuPassPreparesANewPuzzle) {
  // Stands in for the counts of an earlier puzzle, one in each grid, which drawing the menu must
  // clear.
  count_grid_8x8.at(3, 3) = 4;
  count_grid_xiangqi.at(9, 10) = 2;
  draw_menu();
  EXPECT_EQ(count_grid_8x8.at(3, 3), 0);
  EXPECT_EQ(count_grid_xiangqi.at(9, 10), 0);
  EXPECT_TRUE(headless_open);
}

TEST_F(MenuTest, OtherKeysAreIgnoredAndEscEndsTheProgramWithStatusZero) {
  draw_menu();
  const auto menu = screen;
  // The two-byte key needs its length, since a C string would end at the zero byte. "11" and the
  // doubled Esc show that a key is compared as a whole, not by its first character.
  headless_script = {std::string(enter_key), "a", "A",  "0",       "5", "9", " ",
                     std::string("\0H", 2),  "",  "11", "\x1b\x1b"};
  EXPECT_THROW(run_menu_pass(), ScriptExhausted);
  EXPECT_EQ(screen, menu) << "an ignored key changed the menu";
  headless_script = {std::string(escape_key)};
  try {
    run_menu_pass();
    // Reached only if the pass returns normally; the status is checked in the handler.
    FAIL() << "Esc did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 0);
  }
}

// The clock a test sets: the menu's seeding reads it.
std::time_t test_clock_seconds = 0;

TEST_F(MenuTest, EachMenuPassSeedsFromTheClockSecond) {
  clock_source = [] { return ClockReading{test_clock_seconds, 0}; };
  // The order matters: the second is set first, draw_menu seeds from it, and generate_puzzle then
  // draws from that seed.
  const auto puzzle_after_menu_at = [](std::time_t second) {
    test_clock_seconds = second;
    draw_menu();
    generate_puzzle(Variant::Chess);
    return hidden_placement.slots;
  };
  const auto first = puzzle_after_menu_at(1'700'000'000);
  EXPECT_EQ(puzzle_after_menu_at(1'700'000'000), first) << "one second, two puzzles";
  EXPECT_NE(puzzle_after_menu_at(1'700'000'001), first) << "two seconds, one puzzle";
}

TEST_F(MenuTest, AGameKeyClearsTheMenuBeforeTheBoard) {
  headless_script = {"1"};
  bool looked = false;
  // The feeder lets the test look at the screen while the pass is still running. Only its first
  // call checks and pushes a key; later calls do nothing.
  headless_feeder = [&] {
    if (looked) return;
    looked = true;
    EXPECT_EQ(std::count(screen.begin(), screen.end(), 14), 0) << "the menu's yellow frames";
    for (int row = 1; row <= 30; ++row) {
      if (row == 2) continue;  // the prompt
      EXPECT_EQ(shadow_row(row), std::string(80, ' ')) << "text row " << row;
    }
    // Esc during a game leads back out of the pass without ending the program, so run_menu_pass
    // below returns and does not throw.
    push_key(std::string(escape_key));
  };
  run_menu_pass();
  // Without this the test would pass even if the feeder, and so every check in it, never ran.
  EXPECT_TRUE(looked);
}

TEST_F(MenuTest, AKeyTypedWhileTheMenuIsDrawnIsActedOnByTheFirstPoll) {
  // Queued before the pass starts. The menu must still be drawn before the key ends the program,
  // which the text check at the end shows.
  push_key(std::string(escape_key));
  EXPECT_THROW(run_menu_pass(), ProgramEnded);
  EXPECT_EQ(shadow_row(24).substr(6, 20), "\xBA Kerval generator \xBA");
}

}  // namespace
}  // namespace kerval
