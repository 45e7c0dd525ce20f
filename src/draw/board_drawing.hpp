// The four game boards with their marks and labels, and the framed cell.
#pragma once

#include "board/board.hpp"

namespace kerval {

// Draws the game's board over whatever the screen holds: background, grid lines, the game's
// marks and the coordinate labels in small glyphs. It moves the pen to write the labels and
// leaves it there, so set the pen again before drawing at it.
void draw_board(Variant variant);

// The side of a framed cell's fill in pixels; its outline lies one pixel outside.
inline constexpr int framed_cell_size = 41;

// A 41 by 41 square in cell_fill_colour with its top-left pixel at the pen, ringed by a
// one-pixel outline in grid_colour just outside it; the background of off-board icons and
// large glyphs. The pen is left as it was.
void draw_framed_cell();

}  // namespace kerval
