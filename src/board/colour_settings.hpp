// The colour settings: palette indices that the drawing code reads at the moment of drawing.
#pragma once

namespace kerval {

inline int label_colour = 7;         // small glyphs: board labels, attack counts
inline int entry_colour = 7;         // large glyphs: echo of the typed coordinates
inline int icon_colour = 7;          // every piece icon
inline int grid_colour = 7;          // board grid lines, outline of framed cells
inline int board_colour = 6;         // board background
inline int cell_fill_colour = 1;     // inside of framed cells
inline int light_square_colour = 3;  // light squares of the Chess board
inline int palace_colour = 13;       // Xiangqi palace frames
inline int river_colour = 9;         // Xiangqi river band

// Sets the colour settings to their values at program start.
void set_colour_settings();

}  // namespace kerval
