// Where the picture stands in a terminal of a given size: the scale it is blown up to, capped
// whatever the terminal claims, its cells, and whether it fits at all.
#pragma once

#include "platform/terminal_pictures.hpp"

namespace kerval {

// The terminal's size as the kernel or its answers have it; a pixel size of 0 is unknown.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
  int pixel_width = 0;
  int pixel_height = 0;
};

// The picture's place: whether it fits with a line to spare beneath it, its scale and cells,
// and the text rows it covers.
struct PictureLayout {
  bool fits = true;
  PictureGrid grid;
  int picture_rows = 0;
};

// No picture is blown up further, however large the terminal says it is: a claim of a million
// pixels would otherwise ask for gigabytes.
inline constexpr int largest_scale = 8;

// The largest whole scale at which the picture fits the terminal's pixels with a line to spare
// beneath it and within its largest graphics image (0 where it did not tell), up to
// largest_scale; scale 1 and unknown cells where the pixel size is unknown.
PictureLayout picture_layout(const TerminalSize& size, int graphics_width, int graphics_height);

}  // namespace kerval
