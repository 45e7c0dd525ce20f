// The four boards (background, grid, marks, labels) and the framed cell.
#include "draw/board_drawing.hpp"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "draw/glyphs.hpp"
#include "draw_fixture.hpp"

namespace kerval {
namespace {

class BoardDrawingTest : public DrawTest {};

// Each board as the geometry and label tables give it.
struct BoardCase {
  Variant variant;
  const char* name;
  int left, top, right, bottom;
  int columns, rows;
  std::string_view column_letters;  // column 1 first
  std::string_view row_labels;      // labelled row 1 first
  int column_pen_x0, column_pen_y;  // column c at (x0 + 40c, y)
  int row_pen_x, row_pen_y0;        // labelled row d at (x, y0 - 40d)
};

constexpr BoardCase board_cases[] = {
    {Variant::Chess, "Chess", 160, 80, 480, 400, 8, 8, "ABCDEFGH", "12345678", 135, 405, 145, 415},
    {Variant::Makruk, "Makruk", 160, 80, 480, 400, 8, 8, "ABCDEFGH", "12345678", 135, 405, 145,
     415},
    {Variant::Xiangqi, "Xiangqi", 140, 40, 500, 440, 9, 10, "ABCDEFGHI", "1234567890", 115, 445,
     125, 455},
    {Variant::Shogi, "Shogi", 140, 60, 500, 420, 9, 9, "ABCDEFGHI", "123456789", 115, 425, 125,
     435},
};

// A label: its character and the pen it is drawn at.
struct Label {
  char character;
  int x, y;
};

std::vector<Label> labels_of(const BoardCase& b) {
  std::vector<Label> labels;
  for (int c = 1; c <= b.columns; ++c)
    labels.push_back({b.column_letters[c - 1], b.column_pen_x0 + 40 * c, b.column_pen_y});
  for (int d = 1; d <= b.rows; ++d)
    labels.push_back({b.row_labels[d - 1], b.row_pen_x, b.row_pen_y0 - 40 * d});
  return labels;
}

bool inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x <= right && y >= top && y <= bottom;
}

// Whether every pixel of the rectangle has the colour.
bool all_of_colour(int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (pixel_at(x, y) != colour) return false;
  return true;
}

// A pixel the layout names, and its colour.
struct NamedPixel {
  int x, y;
  int colour;
};

void expect_pixels(std::initializer_list<NamedPixel> pixels) {
  for (const NamedPixel& p : pixels)
    EXPECT_EQ(pixel_at(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
}

TEST_F(BoardDrawingTest, ABoardPaintsOnlyItsRectangleAndItsLabels) {
  for (const BoardCase& b : board_cases) {
    SCOPED_TRACE(b.name);
    fill_screen(untouched);
    draw_board(b.variant);
    const std::vector<Label> labels = labels_of(b);
    for (int y = 0; y < screen_height; ++y) {
      for (int x = 0; x < screen_width; ++x) {
        const bool on_board = inside(x, y, b.left, b.top, b.right, b.bottom);
        bool in_label = false;
        for (const Label& l : labels)
          in_label |= inside(x, y, l.x + 1, l.y + 1, l.x + 10, l.y + 10);
        if (on_board) {
          ASSERT_NE(pixel_at(x, y), untouched) << x << "," << y;
        } else if (!in_label) {
          ASSERT_EQ(pixel_at(x, y), untouched) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(BoardDrawingTest, GridLinesStandEveryFortyPixels) {
  // A probe row through the middle of a row of squares and a probe column through column A;
  // the Xiangqi probe row avoids the palaces, and its probe column loses y 240 to the river.
  struct Probe {
    int row_y;
    int column_x;
    std::vector<int> vertical_lines;    // x of the grid pixels on the probe row
    std::vector<int> horizontal_lines;  // y of the grid pixels on the probe column
  };
  // clang-format off
  const Probe probes[] = {
      {100, 180, {160, 200, 240, 280, 320, 360, 400, 440, 480},
                 {80, 120, 160, 200, 240, 280, 320, 360, 400}},
      {100, 180, {160, 200, 240, 280, 320, 360, 400, 440, 480},
                 {80, 120, 160, 200, 240, 280, 320, 360, 400}},
      {220, 160, {140, 180, 220, 260, 300, 340, 380, 420, 460, 500},
                 {40, 80, 120, 160, 200, 280, 320, 360, 400, 440}},
      {80, 160, {140, 180, 220, 260, 300, 340, 380, 420, 460, 500},
                {60, 100, 140, 180, 220, 260, 300, 340, 380, 420}},
  };
  // clang-format on
  for (int i = 0; i < 4; ++i) {
    const BoardCase& b = board_cases[i];
    SCOPED_TRACE(b.name);
    fill_screen(0);
    draw_board(b.variant);
    std::vector<int> xs, ys;
    for (int x = b.left; x <= b.right; ++x)
      if (pixel_at(x, probes[i].row_y) == grid_colour) xs.push_back(x);
    for (int y = b.top; y <= b.bottom; ++y)
      if (pixel_at(probes[i].column_x, y) == grid_colour) ys.push_back(y);
    EXPECT_EQ(xs, probes[i].vertical_lines);
    EXPECT_EQ(ys, probes[i].horizontal_lines);
    // The outline is whole.
    EXPECT_TRUE(all_of_colour(b.left, b.top, b.right, b.top, grid_colour));
    EXPECT_TRUE(all_of_colour(b.left, b.bottom, b.right, b.bottom, grid_colour));
    EXPECT_TRUE(all_of_colour(b.left, b.top, b.left, b.bottom, grid_colour));
    EXPECT_TRUE(all_of_colour(b.right, b.top, b.right, b.bottom, grid_colour));
  }
}

TEST_F(BoardDrawingTest, ChessHasThirtyTwoLightSquaresWithA1Dark) {
  draw_board(Variant::Chess);
  int light = 0;
  for (int c = 1; c <= 8; ++c) {
    for (int d = 1; d <= 8; ++d) {
      SCOPED_TRACE(std::string(1, char('A' + c - 1)) + char('0' + d));
      const int ox = 120 + 40 * c;
      const int oy = 400 - 40 * d;
      const bool is_light = (c + d) % 2 == 1;
      EXPECT_TRUE(all_of_colour(ox + 1, oy + 1, ox + 39, oy + 39,
                                is_light ? light_square_colour : board_colour));
      light += all_of_colour(ox + 1, oy + 1, ox + 39, oy + 39, light_square_colour);
    }
  }
  EXPECT_EQ(light, 32);
  expect_pixels({{180, 380, board_colour},         // A1
                 {460, 380, light_square_colour},  // H1
                 {180, 100, light_square_colour},  // A8
                 {200, 380, grid_colour},          // between A1 and B1
                 {180, 360, grid_colour}});        // between A1 and A2
}

TEST_F(BoardDrawingTest, MakrukAndShogiSquaresAllShowTheBoardColour) {
  for (const BoardCase& b : {board_cases[1], board_cases[3]}) {
    SCOPED_TRACE(b.name);
    fill_screen(0);
    draw_board(b.variant);
    for (int c = 1; c <= b.columns; ++c)
      for (int g = 1; g <= b.rows; ++g) {
        const int ox = b.left + 40 * (c - 1);
        const int oy = b.top + 40 * (g - 1);
        EXPECT_TRUE(all_of_colour(ox + 1, oy + 1, ox + 39, oy + 39, board_colour)) << c << "," << g;
      }
  }
}

TEST_F(BoardDrawingTest, XiangqiHasTwoPalacesAndARiver) {
  draw_board(Variant::Xiangqi);
  // The named pixels; just outside the palace bars the board colour, or the grid where a line
  // passes; and the river is five rows high.
  expect_pixels({{140, 240, grid_colour},
                 {500, 240, grid_colour},
                 {180, 240, river_colour},
                 {300, 240, river_colour},
                 {260, 40, grid_colour},
                 {260, 440, grid_colour},
                 {258, 100, board_colour},
                 {262, 100, board_colour},
                 {320, 158, board_colour},
                 {320, 162, board_colour},
                 {378, 380, board_colour},
                 {382, 380, board_colour},
                 {320, 318, board_colour},
                 {320, 322, board_colour},
                 {258, 120, grid_colour},  // the line y 120 outside the palace
                 {190, 237, board_colour},
                 {190, 243, board_colour}});

  // Each mark fills its rectangle, and no more: one pixel beyond a side is board or grid.
  struct Box {
    int x1, y1, x2, y2;
    int colour;
  };
  const Box marks[] = {
      {259, 159, 381, 161, palace_colour}, {259, 41, 261, 159, palace_colour},
      {379, 41, 381, 159, palace_colour},  {259, 319, 381, 321, palace_colour},
      {259, 319, 261, 439, palace_colour}, {379, 319, 381, 439, palace_colour},
      {141, 238, 499, 242, river_colour},
  };
  for (const Box& m : marks) {
    SCOPED_TRACE(std::to_string(m.x1) + "," + std::to_string(m.y1));
    EXPECT_TRUE(all_of_colour(m.x1, m.y1, m.x2, m.y2, m.colour));
  }
  // And nothing else on the screen is in a mark's colour: every side of every bar is exact.
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const int colour = pixel_at(x, y);
      if (colour != palace_colour && colour != river_colour) continue;
      const bool in_a_mark = std::any_of(std::begin(marks), std::end(marks), [&](const Box& m) {
        return m.colour == colour && x >= m.x1 && x <= m.x2 && y >= m.y1 && y <= m.y2;
      });
      EXPECT_TRUE(in_a_mark) << "colour " << colour << " at " << x << "," << y;
    }
  // Squares away from the marks keep the board colour.
  EXPECT_TRUE(all_of_colour(141, 41, 179, 79, board_colour));    // A10
  EXPECT_TRUE(all_of_colour(301, 201, 339, 237, board_colour));  // E6 above the river
  // The palace interiors are plain board between the frames and the grid.
  EXPECT_TRUE(all_of_colour(262, 41, 299, 79, board_colour));
}

TEST_F(BoardDrawingTest, EachLabelIsASmallGlyphAtItsPen) {
  for (const BoardCase& b : board_cases) {
    SCOPED_TRACE(b.name);
    label_colour = 14;
    for (const Label& l : labels_of(b)) {
      SCOPED_TRACE(std::string(1, l.character));
      fill_screen(0);
      set_pen(l.x, l.y);
      draw_small_glyph(l.character);
      const Picture alone = screen;

      fill_screen(0);
      draw_board(b.variant);
      int ink = 0;
      for (int y = l.y; y <= l.y + 11; ++y)
        for (int x = l.x; x <= l.x + 11; ++x) {
          ASSERT_EQ(pixel_at(x, y), alone[y * screen_width + x]) << x << "," << y;
          ink += pixel_at(x, y) == 14;
        }
      EXPECT_GT(ink, 0);
    }
  }
}

TEST_F(BoardDrawingTest, XiangqiTopRowIsLabelledZeroWithNineBelowIt) {
  draw_board(Variant::Xiangqi);
  const Picture board = screen;
  for (const Label l : {Label{'0', 125, 55}, Label{'9', 125, 95}}) {
    SCOPED_TRACE(std::string(1, l.character));
    fill_screen(0);
    set_pen(l.x, l.y);
    draw_small_glyph(l.character);
    for (int y = l.y; y <= l.y + 11; ++y)
      for (int x = l.x; x <= l.x + 11; ++x)
        ASSERT_EQ(board[y * screen_width + x], pixel_at(x, y)) << x << "," << y;
  }
}

TEST_F(BoardDrawingTest, FramedCellFillsAndOutlinesAroundThePen) {
  fill_screen(untouched);
  set_pen(10, 50);
  draw_framed_cell();
  EXPECT_EQ(pen_x, 10);
  EXPECT_EQ(pen_y, 50);
  for (int y = 0; y < screen_height; ++y) {
    for (int x = 0; x < screen_width; ++x) {
      const bool fill = inside(x, y, 10, 50, 50, 90);
      const bool ring = inside(x, y, 9, 49, 51, 91) && !fill;
      const int expected = fill ? cell_fill_colour : ring ? grid_colour : untouched;
      ASSERT_EQ(pixel_at(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kerval
