// Presses on the screen as keys: the mapping at each prompt, and whole puzzles played by presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/pointer_mapping.hpp"
#include "frontend/prompt.hpp"
#include "game_name.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "platform/pointer_input.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

using Keys = std::vector<std::string>;

struct Press {
  Prompt prompt;
  Variant variant;
  int x, y;
  Keys keys;
  const char* what;
};

using enum Variant;
const Keys none = {};

// The pixels come from the screens' published layout: the panels' frames, the figure cells
// (fill at x 50 to 90 from the figure's top, outline one pixel outside, 69 pixels apart, from
// y 82, Makruk from 117) and the boards' outer grid lines (Chess and Makruk 160-480 x 80-400,
// Xiangqi 140-500 x 40-440 with the river over y 238-242, Shogi 140-500 x 60-420), whose
// squares each own their top and left line.
// clang-format off
const Press presses[] = {
    // The menu: each panel's corners, the gaps between them and the text below.
    {Prompt::Menu, Chess,   2,   2, {"1"}, "Chess panel, top left corner"},
    {Prompt::Menu, Chess, 122, 338, {"1"}, "Chess panel, bottom right corner"},
    {Prompt::Menu, Chess,   1,   2, none,  "left of the Chess panel"},
    {Prompt::Menu, Chess,   2,   1, none,  "above the Chess panel"},
    {Prompt::Menu, Chess, 123, 100, none,  "gap after the Chess panel"},
    {Prompt::Menu, Chess, 127, 100, none,  "gap before the Makruk panel"},
    {Prompt::Menu, Chess, 128,   2, {"2"}, "Makruk panel, top left corner"},
    {Prompt::Menu, Chess, 248, 338, {"2"}, "Makruk panel, bottom right corner"},
    {Prompt::Menu, Chess, 200, 339, none,  "below the Makruk panel"},
    {Prompt::Menu, Chess, 254,   2, {"3"}, "Xiangqi panel, top left corner"},
    {Prompt::Menu, Chess, 394, 386, {"3"}, "Xiangqi panel, bottom right corner"},
    {Prompt::Menu, Chess, 300, 387, none,  "below the Xiangqi panel"},
    {Prompt::Menu, Chess, 400,   2, {"4"}, "Shogi panel, top left corner"},
    {Prompt::Menu, Chess, 637, 338, {"4"}, "Shogi panel, bottom right corner"},
    {Prompt::Menu, Chess, 638, 100, none,  "right of the Shogi panel"},
    {Prompt::Menu, Chess, 100, 390, none,  "the title box"},
    // The figure prompt: the edges of the figure cells, and the board, which gives no figure.
    {Prompt::Figure, Chess,  49,  81, {"1"}, "figure 1, outline's top left"},
    {Prompt::Figure, Chess,  91, 123, {"1"}, "figure 1, outline's bottom right"},
    {Prompt::Figure, Chess,  48, 100, none,  "left of figure 1"},
    {Prompt::Figure, Chess,  92, 100, none,  "right of figure 1"},
    {Prompt::Figure, Chess,  70,  80, none,  "above figure 1"},
    {Prompt::Figure, Chess,  70, 124, none,  "between figures 1 and 2"},
    {Prompt::Figure, Chess,  70, 150, {"2"}, "figure 2, outline's top"},
    {Prompt::Figure, Chess,  70, 399, {"5"}, "figure 5, outline's bottom"},
    {Prompt::Figure, Chess,  70, 400, none,  "below figure 5"},
    {Prompt::Figure, Chess, 180, 380, none,  "square A1 at the figure prompt"},
    {Prompt::Figure, Chess, 220, 380, none,  "square B1 at the figure prompt"},
    {Prompt::Figure, Makruk, 70, 115, none,  "above Makruk's figure 1"},
    {Prompt::Figure, Makruk, 70, 116, {"1"}, "Makruk's figure 1, outline's top"},
    {Prompt::Figure, Makruk, 70, 365, {"4"}, "Makruk's figure 4, outline's bottom"},
    {Prompt::Figure, Makruk, 70, 380, none,  "where Chess has figure 5"},
    {Prompt::Figure, Xiangqi, 70, 260, {"3"}, "Xiangqi's figure 3"},
    {Prompt::Figure, Shogi,  70, 330, {"4"}, "Shogi's figure 4"},
    // The column prompt: the corner squares of each board, on their outer grid lines, and just
    // outside them; the label margins; the Xiangqi river.
    {Prompt::Column, Chess, 160,  80, {"A", "8"}, "Chess A8, top left corner"},
    {Prompt::Column, Chess, 480,  80, {"H", "8"}, "Chess H8, top right corner"},
    {Prompt::Column, Chess, 160, 400, {"A", "1"}, "Chess A1, bottom left corner"},
    {Prompt::Column, Chess, 480, 400, {"H", "1"}, "Chess H1, bottom right corner"},
    {Prompt::Column, Chess, 199, 359, {"A", "2"}, "Chess A2, its bottom right inside pixel"},
    {Prompt::Column, Chess, 200, 360, {"B", "1"}, "Chess B1, its top left grid lines"},
    {Prompt::Column, Chess, 159, 200, none, "left of the Chess board"},
    {Prompt::Column, Chess, 481, 200, none, "right of the Chess board"},
    {Prompt::Column, Chess, 200,  79, none, "above the Chess board"},
    {Prompt::Column, Chess, 200, 401, none, "below the Chess board"},
    {Prompt::Column, Chess, 178, 410, none, "the column label A"},
    {Prompt::Column, Chess, 150, 100, none, "the row label 8"},
    {Prompt::Column, Makruk, 160,  80, {"A", "8"}, "Makruk A8"},
    {Prompt::Column, Makruk, 480,  80, {"H", "8"}, "Makruk H8"},
    {Prompt::Column, Makruk, 160, 400, {"A", "1"}, "Makruk A1"},
    {Prompt::Column, Makruk, 480, 400, {"H", "1"}, "Makruk H1"},
    {Prompt::Column, Xiangqi, 140,  40, {"A", "0"}, "Xiangqi A10, the top row"},
    {Prompt::Column, Xiangqi, 500,  40, {"I", "0"}, "Xiangqi I10"},
    {Prompt::Column, Xiangqi, 140, 440, {"A", "1"}, "Xiangqi A1"},
    {Prompt::Column, Xiangqi, 500, 440, {"I", "1"}, "Xiangqi I1"},
    {Prompt::Column, Xiangqi, 300, 238, {"E", "6"}, "Xiangqi river, its top"},
    {Prompt::Column, Xiangqi, 300, 239, {"E", "6"}, "Xiangqi river, above its line"},
    {Prompt::Column, Xiangqi, 300, 240, {"E", "5"}, "Xiangqi river, on its line"},
    {Prompt::Column, Xiangqi, 300, 242, {"E", "5"}, "Xiangqi river, its bottom"},
    {Prompt::Column, Xiangqi, 139, 100, none, "left of the Xiangqi board"},
    {Prompt::Column, Xiangqi, 501, 100, none, "right of the Xiangqi board"},
    {Prompt::Column, Xiangqi, 200,  39, none, "above the Xiangqi board"},
    {Prompt::Column, Xiangqi, 200, 441, none, "below the Xiangqi board"},
    {Prompt::Column, Xiangqi, 158, 450, none, "the Xiangqi column label A"},
    {Prompt::Column, Xiangqi, 130,  60, none, "the Xiangqi row label 0"},
    {Prompt::Column, Shogi, 140,  60, {"A", "9"}, "Shogi A9"},
    {Prompt::Column, Shogi, 500,  60, {"I", "9"}, "Shogi I9"},
    {Prompt::Column, Shogi, 140, 420, {"A", "1"}, "Shogi A1"},
    {Prompt::Column, Shogi, 500, 420, {"I", "1"}, "Shogi I1"},
    {Prompt::Column, Shogi, 200,  59, none, "above the Shogi board"},
    {Prompt::Column, Shogi, 200, 421, none, "below the Shogi board"},
    {Prompt::Column, Shogi,  70, 100, none, "a figure cell at the column prompt"},
    // The row prompt takes no square: its column was typed, a square would name another one.
    {Prompt::Row, Chess, 300, 200, none, "a square at the row prompt"},
    // After the verdict anywhere on the screen is one key; nothing while no prompt waits.
    {Prompt::Verdict, Chess,   0,   0, {" "}, "verdict, top left pixel"},
    {Prompt::Verdict, Chess, 639, 479, {" "}, "verdict, bottom right pixel"},
    {Prompt::Verdict, Chess, 640, 100, none,  "verdict, off the screen"},
    {Prompt::Verdict, Chess,  -1, 100, none,  "verdict, off the screen to the left"},
    {Prompt::None, Chess, 300, 200, none, "while drawing"},
    {Prompt::None, Chess,  10,  10, none, "while drawing, on the Chess panel"},
};
// clang-format on

// Each case starts from a fresh program: no prompt waiting, nothing placed, no key queued.
class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }
};

TEST_F(PointerTest, PressesGiveTheKeysOfThePromptThere) {
  for (const Press& press : presses) {
    dialogue_prompt = press.prompt;
    dialogue_variant = press.variant;
    player_placement = {};
    EXPECT_EQ(keys_at(press.x, press.y), press.keys)
        << press.what << " at (" << press.x << ", " << press.y << ")";
  }
}

TEST_F(PointerTest, APlacedFigureCellGivesNoKey) {
  dialogue_prompt = Prompt::Figure;
  dialogue_variant = Chess;
  player_placement[2] = {3, 4};
  EXPECT_EQ(keys_at(70, 170), none);
  EXPECT_EQ(keys_at(70, 100), Keys{"1"});
}

// A double tap on a square: the second press comes before the program took the first one's
// keys, and must not leave a row digit for the figure prompt that follows.
TEST_F(PointerTest, APressWhileKeysWaitIsDropped) {
  dialogue_prompt = Prompt::Column;
  dialogue_variant = Chess;
  press_pointer(180, 380);
  press_pointer(180, 380);
  EXPECT_EQ(poll_key(), "A");
  EXPECT_EQ(poll_key(), "1");
  EXPECT_EQ(key_queue.count, 0u);
  press_pointer(220, 380);
  EXPECT_EQ(poll_key(), "B");
}

// A player who only presses: the panel of the game, then each figure's cell and the square
// where the answer puts it, then anywhere after the verdict.
struct Board {
  int left, top;
  int figure_top;
};
constexpr Board boards[] = {{160, 80, 82}, {160, 80, 117}, {140, 40, 82}, {140, 60, 82}};
constexpr int panel_centres[] = {62, 188, 324, 518};

struct Finished {};

class PressPlayTest : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override { start_fresh_program(); }

  // Plays one puzzle from the menu with presses alone; `answer` gives each figure's square.
  // Returns the verdict row, once the menu is back.
  std::string play_by_presses(Square (*answer)(Variant, int)) {
    const Variant variant = GetParam();
    const Board& board = boards[static_cast<int>(variant)];
    int figure = 0;
    int menus = 0;
    std::string verdict;
    headless_feeder = [&] {
      switch (dialogue_prompt) {
        case Prompt::Menu:
          if (++menus == 2) throw Finished{};
          pointer_pressed(panel_centres[static_cast<int>(variant)], 200);
          break;
        case Prompt::Figure:
          ++figure;
          pointer_pressed(70, board.figure_top + 69 * (figure - 1) + 20);
          break;
        case Prompt::Column: {
          const Square square = answer(variant, figure);
          pointer_pressed(board.left + 40 * (square.column - 1) + 20,
                          board.top + 40 * (square.row - 1) + 20);
          break;
        }
        case Prompt::Verdict:
          verdict = std::string(shadow_row(2));
          pointer_pressed(5, 470);
          break;
        default: break;
      }
    };
    run_menu_pass();
    EXPECT_EQ(figure, board_shape(variant).figures);
    EXPECT_THROW(run_menu_pass(), Finished);
    EXPECT_EQ(shadow_row(24).substr(6, 20), "\xBA Kerval generator \xBA") << "the menu is back";
    return verdict;
  }
};

Square hidden_square(Variant variant, int figure) {
  return hidden_placement[roster(variant)[figure - 1].slot];
}

// Figure 2 on figure 1's square: two pieces on one square are never the answer.
Square wrong_square(Variant variant, int figure) {
  return hidden_square(variant, figure == 2 ? 1 : figure);
}

const std::string success =
    "                       C o n g r a t u l a t i o n   ! ! !                      ";
const std::string failure =
    "                   I n a c c u r a c y   a d m i t t e d . . .                  ";

TEST_P(PressPlayTest, TheRightAnswerPressedIsCongratulated) {
  EXPECT_EQ(play_by_presses(hidden_square), success);
}

TEST_P(PressPlayTest, AWrongAnswerPressedIsAdmittedInaccurate) {
  EXPECT_EQ(play_by_presses(wrong_square), failure);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, PressPlayTest, ::testing::ValuesIn(all_variants), game_name);

}  // namespace
}  // namespace kerval
