// Where the 640x480 picture stands in a window: at a whole scale, centred on black. Shared by
// every backend with a window of its own size, so that all of them place it alike; the
// terminal's scale is the same whole factor (platform/terminal_layout.hpp).
#pragma once

namespace kerval {

// A rectangle of a window's output, in its pixels.
struct OutputRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest whole factor by which the 640x480 picture fits into width x height; 0 where it
// does not fit even at 1.
int fitting_scale(int width, int height);

// The same, at least 1.
int whole_scale(int width, int height);

// Where the 640x480 picture goes in an output of width x height, centred: at the largest whole
// scale that fits, or scaled down with its proportions where the output is smaller.
OutputRect picture_rect(int width, int height);

// The screen pixel under output pixel (x, y) of a picture shown at picture; false off it.
bool picture_pixel(const OutputRect& picture, int x, int y, int& screen_x, int& screen_y);

}  // namespace kerval
