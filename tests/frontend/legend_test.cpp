// The piece legend under the menu's panel headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.hpp"
#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"

namespace kerval {
namespace {

using enum PieceIcon;

struct Column {
  int cell_x;
  int name_column;
  std::vector<std::pair<PieceIcon, std::string>> entries;
};

// clang-format off
const Column columns[] = {
    {10, 9, {{KingIcon, "King"}, {QueenIcon, "Queen"}, {BishopIcon, "Bishop"},
             {KnightIcon, "Knight"}, {RookIcon, "Rook"}, {PawnIcon, "Pawn"}}},
    {136, 25, {{KingIcon, "Lord"}, {QueenIcon, "Seed"}, {BishopIcon, "Noble"},
               {KnightIcon, "Horse"}, {RookIcon, "Boat"}, {ShellIcon, "Shell"}}},
    {262, 41, {{KingIcon, "General"}, {QueenIcon, "Advisor"}, {BishopIcon, "Elephant"},
               {KnightIcon, "Horse"}, {RookIcon, "Chariot"}, {CannonIcon, "Cannon"},
               {PawnIcon, "Soldier"}}},
    {408, 59, {{KingIcon, "King"}, {QueenIcon, "Gold"}, {SilverIcon, "Silver"},
               {BishopIcon, "Bishop"}, {KnightIcon, "Knight"}, {RookIcon, "Rook"}}},
    {528, 74, {{LanceIcon, "Lance"}, {PawnIcon, "Pawn"}, {HorseIcon, "Horse"},
               {DragonIcon, "Dragon"}, {TokinIcon, "Tokin"}}},
};
// clang-format on

class LegendTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }
};

// The 43 by 43 pixels of a framed cell with its pen at (x, y) and the icon on it in colour 7,
// as drawn alone on a black screen.
std::vector<int> cell_alone(int x, int y, PieceIcon icon) {
  const auto saved = screen;
  const int saved_colour = icon_colour;
  screen.fill(0);
  pen_x = x;
  pen_y = y;
  draw_framed_cell();
  icon_colour = 7;
  draw_icon(icon);
  std::vector<int> pixels;
  for (int py = y - 1; py <= y + 41; ++py)
    for (int px = x - 1; px <= x + 41; ++px) pixels.push_back(pixel_at(px, py));
  screen = saved;
  icon_colour = saved_colour;
  return pixels;
}

std::vector<int> cell_on_screen(int x, int y) {
  std::vector<int> pixels;
  for (int py = y - 1; py <= y + 41; ++py)
    for (int px = x - 1; px <= x + 41; ++px) pixels.push_back(pixel_at(px, py));
  return pixels;
}

TEST_F(LegendTest, EveryCellIconAndNameStandsInItsPlace) {
  draw_menu();
  for (const Column& column : columns) {
    for (int k = 0; k < static_cast<int>(column.entries.size()); ++k) {
      const auto& [icon, name] = column.entries[k];
      SCOPED_TRACE(name);
      const int y = 50 + 48 * k;
      EXPECT_EQ(cell_on_screen(column.cell_x, y), cell_alone(column.cell_x, y, icon));
      const int row = 5 + 3 * k;
      EXPECT_EQ(shadow_row(row).substr(column.name_column - 1, name.size()), name);
      EXPECT_EQ(shadow_row(row)[column.name_column - 2], ' ');
      // Light cyan on black, and the row ends where the name ends.
      for (int py = (row - 1) * 16; py < row * 16; ++py)
        for (int px = (column.name_column - 1) * 8;
             px < (column.name_column - 1 + static_cast<int>(name.size())) * 8; ++px)
          ASSERT_TRUE(pixel_at(px, py) == 11 || pixel_at(px, py) == 0) << px << "," << py;
    }
    // No further cell where the next one would stand (there lies the panel frame or black).
    const int below = 50 + 48 * static_cast<int>(column.entries.size());
    EXPECT_NE(pixel_at(column.cell_x + 20, below), 1) << column.cell_x;
    EXPECT_NE(pixel_at(column.cell_x + 20, below + 20), 1) << column.cell_x;
  }
}

TEST_F(LegendTest, TheFirstChessCellIsFilledAndOutlinedWherePenTenFiftySays) {
  draw_menu();
  EXPECT_EQ(pixel_at(10, 50), 1);
  EXPECT_EQ(pixel_at(50, 90), 1);
  EXPECT_EQ(pixel_at(9, 49), 7);
  EXPECT_EQ(pixel_at(51, 91), 7);
  // The Xiangqi column's seventh cell at pen y 338 and "Soldier" on row 23.
  EXPECT_EQ(pixel_at(262, 338), 1);
  EXPECT_EQ(shadow_row(23).substr(40, 7), "Soldier");
}

TEST_F(LegendTest, TheLegendIsLightGreyWhateverThePlayLeftBehind) {
  draw_menu();
  const auto fresh = screen;
  icon_colour = 8;  // as after a wrong answer
  draw_menu();
  EXPECT_EQ(screen, fresh);
  EXPECT_EQ(icon_colour, 7);
}

}  // namespace
}  // namespace kerval
