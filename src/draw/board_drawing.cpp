// The boards drawn from the board geometry table, and the framed cell.
#include "draw/board_drawing.hpp"

#include "board/board_geometry.hpp"
#include "draw/glyphs.hpp"
#include "draw/pen.hpp"
#include "platform/screen.hpp"

namespace kerval {

namespace {

// Squares whose column plus labelled row is odd, inside their grid lines: A1 stays dark.
void draw_light_squares(Variant variant) {
  const BoardShape& shape = board_shape(variant);
  for (int c = 1; c <= shape.columns; ++c) {
    for (int d = 1; d <= shape.rows; ++d) {
      if ((c + d) % 2 == 0) continue;
      const Pixel o = cell_origin(variant, c, label_row_to_grid_row(variant, d));
      // The box includes both its corners, so it covers offsets 1 to 39 and spares the grid lines,
      // which are already drawn at 0 and 40.
      fill_box(o.x + 1, o.y + 1, o.x + square_size - 1, o.y + square_size - 1, light_square_colour);
    }
  }
}

}  // namespace

// Later layers paint over earlier ones, so the background must come first and the marks after the
// grid lines they cover.
void draw_board(Variant variant) {
  const BoardGeometry& b = board_geometry(variant);
  const BoardShape& shape = board_shape(variant);
  const int right = b.left + square_size * shape.columns;
  const int bottom = b.top + square_size * shape.rows;
  fill_box(b.left, b.top, right, bottom, board_colour);
  // The inclusive bound draws the closing edge too: eight columns take nine lines, from x 160 to
  // 480 in Chess.
  for (int x = b.left; x <= right; x += square_size) draw_line(x, b.top, x, bottom, grid_colour);
  for (int y = b.top; y <= bottom; y += square_size) draw_line(b.left, y, right, y, grid_colour);

  if (b.light_squares) draw_light_squares(variant);
  for (const Mark& mark : b.marks) fill_box(mark.x1, mark.y1, mark.x2, mark.y2, *mark.colour);

  for (int c = 1; c <= shape.columns; ++c) {
    pen_x = cell_origin(variant, c, 1).x + column_label_dx;
    pen_y = bottom + column_label_dy;
    draw_small_glyph(b.column_letters[c - 1]);
  }
  // Labels are indexed by labelled row, not grid row, so row 1 lands at the bottom; Xiangqi's
  // tenth row shows "0" at the top.
  for (int d = shape.rows; d >= 1; --d) {
    pen_x = b.left + row_label_dx;
    pen_y = cell_origin(variant, 1, label_row_to_grid_row(variant, d)).y + row_label_dy;
    draw_small_glyph(b.row_labels[d - 1]);
  }
}

// Both corners count, so an offset of 40 fills 41 pixels. With the ring the cell spans 43, and the
// pen must stand at least one pixel inside the screen's left and top edges for the whole ring to
// show.
void draw_framed_cell() {
  fill_box(pen_x, pen_y, pen_x + 40, pen_y + 40, cell_fill_colour);
  draw_box(pen_x - 1, pen_y - 1, pen_x + 41, pen_y + 41, grid_colour);
}

}  // namespace kerval
