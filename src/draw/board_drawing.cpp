// Board geometry per game, the boards drawn from it, and the framed cell.
#include "draw/board_drawing.hpp"

#include <array>
#include <span>
#include <string_view>

#include "draw/glyphs.hpp"
#include "draw/pen.hpp"
#include "platform/screen.hpp"

namespace kerval {

namespace {

// A filled rectangle of the board's marks; the colour is a setting, read when drawn.
struct Mark {
  int x1, y1, x2, y2;
  const int* colour;
};

// The Xiangqi palaces, 3-pixel frames centred on the grid lines x 260 and 380, y 160 and 320,
// whose bars stop one pixel short of the board's outer lines, and the river over y 240.
constexpr std::array<Mark, 7> xiangqi_marks = {{
    {259, 159, 381, 161, &palace_colour},  // top palace, lower side
    {259, 41, 261, 159, &palace_colour},   // top palace, left side
    {379, 41, 381, 159, &palace_colour},   // top palace, right side
    {259, 319, 381, 321, &palace_colour},  // bottom palace, upper side
    {259, 319, 261, 439, &palace_colour},  // bottom palace, left side
    {379, 319, 381, 439, &palace_colour},  // bottom palace, right side
    {141, 238, 499, 242, &river_colour},   // river
}};

// One board: its rectangle, where its labels stand (column c at (column_x + 40c, column_y),
// labelled row d at (row_x, row_y - 40d)), the label characters from column A and from
// labelled row 1, and its marks.
struct BoardGeometry {
  int left, top, right, bottom;
  int column_x, column_y;
  int row_x, row_y;
  std::string_view column_letters;
  std::string_view row_labels;
  bool light_squares;
  std::span<const Mark> marks;
};

// Indexed by Variant: Chess, Makruk, Xiangqi, Shogi.
constexpr std::array<BoardGeometry, 4> board_geometries = {{
    {160, 80, 480, 400, 135, 405, 145, 415, "ABCDEFGH", "12345678", true, {}},
    {160, 80, 480, 400, 135, 405, 145, 415, "ABCDEFGH", "12345678", false, {}},
    {140, 40, 500, 440, 115, 445, 125, 455, "ABCDEFGHI", "1234567890", false, xiangqi_marks},
    {140, 60, 500, 420, 115, 425, 125, 435, "ABCDEFGHI", "123456789", false, {}},
}};

// Squares whose column plus labelled row is odd, inside their grid lines: A1 stays dark.
void draw_light_squares(Variant variant) {
  const BoardShape& shape = board_shape(variant);
  for (int c = 1; c <= shape.columns; ++c) {
    for (int g = 1; g <= shape.rows; ++g) {
      const int d = shape.rows + 1 - g;
      if ((c + d) % 2 == 0) continue;
      const Pixel o = cell_origin(variant, c, g);
      fill_box(o.x + 1, o.y + 1, o.x + square_size - 1, o.y + square_size - 1, light_square_colour);
    }
  }
}

}  // namespace

void draw_board(Variant variant) {
  const BoardGeometry& b = board_geometries[static_cast<int>(variant)];
  fill_box(b.left, b.top, b.right, b.bottom, board_colour);
  for (int x = b.left; x <= b.right; x += square_size)
    draw_line(x, b.top, x, b.bottom, grid_colour);
  for (int y = b.top; y <= b.bottom; y += square_size)
    draw_line(b.left, y, b.right, y, grid_colour);

  if (b.light_squares) draw_light_squares(variant);
  for (const Mark& mark : b.marks) fill_box(mark.x1, mark.y1, mark.x2, mark.y2, *mark.colour);

  for (int c = 1; c <= static_cast<int>(b.column_letters.size()); ++c) {
    pen_x = b.column_x + square_size * c;
    pen_y = b.column_y;
    draw_small_glyph(b.column_letters[c - 1]);
  }
  for (int d = static_cast<int>(b.row_labels.size()); d >= 1; --d) {
    pen_x = b.row_x;
    pen_y = b.row_y - square_size * d;
    draw_small_glyph(b.row_labels[d - 1]);
  }
}

void draw_framed_cell() {
  fill_box(pen_x, pen_y, pen_x + framed_cell_size - 1, pen_y + framed_cell_size - 1,
           cell_fill_colour);
  draw_box(pen_x - 1, pen_y - 1, pen_x + framed_cell_size, pen_y + framed_cell_size, grid_colour);
}

}  // namespace kerval
