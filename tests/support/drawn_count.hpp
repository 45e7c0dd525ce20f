// A square's count read off the screen, as a player reads it: the blue digit drawn there.
#pragma once

#include <vector>

#include "board/board.hpp"
#include "board/colour_settings.hpp"
#include "draw/glyphs.hpp"
#include "draw/pen.hpp"
#include "platform/screen.hpp"

namespace kerval {

// The blue pixels inside a square, where its count is drawn.
inline std::vector<int> blue_inside(Variant variant, Square square) {
  const Pixel o = cell_origin(variant, square.column, square.row);
  std::vector<int> blue;
  for (int y = o.y + 1; y <= o.y + 39; ++y)
    for (int x = o.x + 1; x <= o.x + 39; ++x)
      if (pixel_at(x, y) == 1) blue.push_back(y * screen_width + x);
  return blue;
}

// The count digit drawn on a square: the digit whose blue small glyph at the count's place
// (the square's origin + (15, 15)) gives exactly the square's blue pixels; -1 where none is
// drawn or none matches. The screen and the colours are left as they were.
inline int drawn_count(Variant variant, Square square) {
  const std::vector<int> seen = blue_inside(variant, square);
  if (seen.empty()) return -1;
  const auto saved = screen;
  const bool saved_changed = screen_changed;
  const int saved_colour = label_colour;
  const Pixel o = cell_origin(variant, square.column, square.row);
  int found = -1;
  for (int digit = 0; digit <= 9 && found < 0; ++digit) {
    fill_box(o.x + 1, o.y + 1, o.x + 39, o.y + 39, 0);
    pen_x = o.x + 15;
    pen_y = o.y + 15;
    label_colour = 1;
    draw_small_glyph(static_cast<char>('0' + digit));
    if (blue_inside(variant, square) == seen) found = digit;
  }
  screen = saved;
  screen_changed = saved_changed;
  label_colour = saved_colour;
  return found;
}

}  // namespace kerval
