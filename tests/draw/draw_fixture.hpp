// Shared set-up of the drawing tests: a fresh program, so start-up colours and the pen at 0,0.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/board.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "platform/headless.hpp"
#include "platform/screen.hpp"

namespace kerval {

// A colour no drawing of these tests uses, painted under a drawing to see what it touched.
inline constexpr int untouched = 5;

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }

  static void fill_screen(int colour) { screen.fill(static_cast<std::uint8_t>(colour)); }

  static int count_colour(int colour) {
    return static_cast<int>(std::count(screen.begin(), screen.end(), colour));
  }

  static void set_pen(int x, int y) {
    pen_x = x;
    pen_y = y;
  }
};

// How many pixels a drawing on a screen filled with `untouched` set, each of which must be
// `ink` and lie in the box from (left, top) to (right, bottom); -1, with the failure told, at
// the first that is not.
inline int inked_within(int ink, int left, int top, int right, int bottom) {
  int inked = 0;
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const int colour = pixel_at(x, y);
      if (colour == untouched) continue;
      if (colour != ink || x < left || x > right || y < top || y > bottom) {
        ADD_FAILURE() << "colour " << colour << " at " << x << "," << y << ", not " << ink
                      << " inside " << left << "," << top << " to " << right << "," << bottom;
        return -1;
      }
      ++inked;
    }
  return inked;
}

// FNV-1a over the mask of the size-by-size square with its top-left pixel at (x, y): one step
// per pixel, row by row, 1 where the pixel is in `ink`. Pins a glyph's or an icon's exact shape.
inline std::uint64_t mask_hash(int x, int y, int size, int ink) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (int dy = 0; dy < size; ++dy)
    for (int dx = 0; dx < size; ++dx)
      hash = (hash ^ (pixel_at(x + dx, y + dy) == ink ? 1 : 0)) * 0x100000001b3;
  return hash;
}

using Picture = std::array<std::uint8_t, screen_width * screen_height>;

}  // namespace kerval
