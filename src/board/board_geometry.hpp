// How a board stands on the screen: the square size, the marks, the label offsets, and the
// geometry each game's row in game_boards gives (cell_origin and draw_board read it).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "board/colour_settings.hpp"

namespace kerval {

// Every square of every board is 40 pixels from grid line to grid line.
inline constexpr int square_size = 40;

// A filled rectangle of a board's marks; the colour is a setting, read when drawn.
struct Mark {
  int x1, y1, x2, y2;
  const int* colour;
};

// The Xiangqi palaces, 3-pixel frames centred on the grid lines x 260 and 380, y 160 and 320,
// whose bars stop one pixel short of the board's outer lines, and the river over y 240.
// clang-format off
inline constexpr std::array<Mark, 7> xiangqi_marks = {{
    {259, 159, 381, 161, &palace_colour},  // top palace, lower side
    {259,  41, 261, 159, &palace_colour},  // top palace, left side
    {379,  41, 381, 159, &palace_colour},  // top palace, right side
    {259, 319, 381, 321, &palace_colour},  // bottom palace, upper side
    {259, 319, 261, 439, &palace_colour},  // bottom palace, left side
    {379, 319, 381, 439, &palace_colour},  // bottom palace, right side
    {141, 238, 499, 242, &river_colour},   // river
}};
// clang-format on

// One board: the top-left pixel of its top-left square (on the grid lines), the label
// characters from column A and from labelled row 1, whether it has light squares, its marks.
// The right and bottom edges follow from the board's shape.
struct BoardGeometry {
  int left, top;
  std::string_view column_letters;
  std::string_view row_labels;
  bool light_squares;
  std::span<const Mark> marks;
};

// Where a column letter stands: 15 pixels right of its square's left grid line, 5 pixels
// below the board. Where a row label stands: 15 pixels left of the board, 15 pixels below its
// square's top grid line.
inline constexpr int column_label_dx = 15;
inline constexpr int column_label_dy = 5;
inline constexpr int row_label_dx = -15;
inline constexpr int row_label_dy = 15;

}  // namespace kerval
