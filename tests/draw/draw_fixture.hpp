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

using Picture = std::array<std::uint8_t, screen_width * screen_height>;

}  // namespace kerval
