// The picture's place and scale in a window.
#include "platform/picture_scale.hpp"

#include <algorithm>

#include "platform/screen.hpp"

namespace kerval {

// Fits the fixed-size picture into an output of any size and maps output pixels back to screen
// pixels. picture_rect chooses the rectangle, and picture_pixel undoes its offset and scale.
int fitting_scale(int width, int height) {
  return std::min(width / screen_width, height / screen_height);
}

int whole_scale(int width, int height) { return std::max(1, fitting_scale(width, height)); }

OutputRect picture_rect(int width, int height) {
  int shown_width = screen_width;
  int shown_height = screen_height;
  if (width >= screen_width && height >= screen_height) {
    const int scale = whole_scale(width, height);
    shown_width *= scale;
    shown_height *= scale;
  } else if (width * screen_height <= height * screen_width) {
    // Width is the tighter limit here: an output of 320x400 gives a 320x240 picture at (0, 80).
    shown_width = width;
    shown_height = width * screen_height / screen_width;
  } else {
    shown_height = height;
    shown_width = height * screen_width / screen_height;
  }
  return {(width - shown_width) / 2, (height - shown_height) / 2, shown_width, shown_height};
}

bool picture_pixel(const OutputRect& picture, int x, int y, int& screen_x, int& screen_y) {
  x -= picture.x;
  y -= picture.y;
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return false;
  // The range check above also turns away an empty picture, so the divisor is not zero; at width
  // 1280, x 1279 gives 639.
  screen_x = x * screen_width / picture.width;
  screen_y = y * screen_height / picture.height;
  return true;
}

}  // namespace kerval
