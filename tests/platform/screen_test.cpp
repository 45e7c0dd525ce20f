// The raster primitives: rectangles, lines, pixels and the flood fill, with clipping.
#include <gtest/gtest.h>

#include "platform/headless.hpp"
#include "platform/screen.hpp"

namespace kerval {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_headless_platform(); }
};

int count_colour(int colour) {
  int n = 0;
  for (auto p : screen) n += p == colour;
  return n;
}

// Every pixel of colour within the rectangle, none outside it.
void expect_exactly_rectangle(int left, int top, int right, int bottom, int colour) {
  for (int y = 0; y < screen_height; ++y)
    for (int x = 0; x < screen_width; ++x) {
      const bool inside = x >= left && x <= right && y >= top && y <= bottom;
      ASSERT_EQ(pixel_at(x, y) == colour, inside) << "at " << x << "," << y;
    }
}

TEST_F(ScreenTest, FillBoxIncludesBothCornersInEitherOrder) {
  struct Case {
    int x1, y1, x2, y2;
  };
  for (const Case c :
       {Case{10, 20, 30, 25}, Case{30, 25, 10, 20}, Case{30, 20, 10, 25}, Case{10, 25, 30, 20}}) {
    reset_headless_platform();
    fill_box(c.x1, c.y1, c.x2, c.y2, 14);
    expect_exactly_rectangle(10, 20, 30, 25, 14);
    EXPECT_EQ(count_colour(14), 21 * 6);
  }
}

TEST_F(ScreenTest, FillBoxOfOnePointIsOnePixel) {
  fill_box(5, 7, 5, 7, 3);
  expect_exactly_rectangle(5, 7, 5, 7, 3);
}

TEST_F(ScreenTest, DrawBoxIsTheOnePixelBorder) {
  draw_box(9, 49, 51, 91, 7);
  EXPECT_EQ(count_colour(7), 4 * 42);  // a 43 by 43 ring
  EXPECT_EQ(pixel_at(9, 49), 7);
  EXPECT_EQ(pixel_at(51, 91), 7);
  EXPECT_EQ(pixel_at(30, 49), 7);
  EXPECT_EQ(pixel_at(9, 70), 7);
  EXPECT_EQ(pixel_at(10, 50), 0);
  EXPECT_EQ(pixel_at(50, 90), 0);
}

TEST_F(ScreenTest, LinesIncludeBothEnds) {
  struct Case {
    int x1, y1, x2, y2, pixels;
  };
  const Case cases[] = {
      {3, 4, 3, 4, 1},     // a point
      {10, 5, 20, 5, 11},  // horizontal
      {20, 5, 10, 5, 11},  // horizontal, backwards
      {7, 30, 7, 10, 21},  // vertical, upwards
      {4, 17, 17, 4, 14},  // 45 degrees up and right
      {17, 7, 7, 17, 11},  // 45 degrees down and left
      {10, 3, 3, 10, 8},   // the small "7" stem
  };
  for (const Case& c : cases) {
    reset_headless_platform();
    draw_line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(count_colour(9), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(pixel_at(c.x1, c.y1), 9);
    EXPECT_EQ(pixel_at(c.x2, c.y2), 9);
  }
}

TEST_F(ScreenTest, DiagonalLineStepsOnePixelPerRowAndColumn) {
  draw_line(8, 36, 35, 9, 5);
  for (int k = 0; k <= 27; ++k) EXPECT_EQ(pixel_at(8 + k, 36 - k), 5) << k;
  EXPECT_EQ(count_colour(5), 28);
}

TEST_F(ScreenTest, DrawingOffScreenIsDroppedSilently) {
  plot(-1, 0, 4);
  plot(640, 10, 4);
  plot(10, 480, 4);
  fill_box(-50, -50, -1, 479, 4);
  EXPECT_EQ(count_colour(4), 0);
  fill_box(630, 470, 700, 500, 4);
  expect_exactly_rectangle(630, 470, 639, 479, 4);
  reset_headless_platform();
  draw_line(-10, -10, 5, 5, 2);  // only the on-screen part of the diagonal
  EXPECT_EQ(count_colour(2), 6);
}

TEST_F(ScreenTest, FloodFillStopsAtTheBorderColourOnly) {
  draw_box(10, 10, 20, 20, 14);
  plot(15, 15, 8);  // already the fill colour: does not stop the fill
  plot(12, 12, 3);  // another colour: painted over
  flood_fill(11, 11, 8, 14);
  expect_exactly_rectangle(11, 11, 19, 19, 8);
  EXPECT_EQ(count_colour(14), 40);
}

TEST_F(ScreenTest, FloodFillIsFourConnected) {
  // Two squares touching only at a corner: the fill must not leak through the diagonal gap.
  draw_box(10, 10, 20, 20, 14);
  draw_box(20, 20, 30, 30, 14);
  flood_fill(15, 15, 8, 14);
  EXPECT_EQ(pixel_at(25, 25), 0);
  EXPECT_EQ(pixel_at(19, 19), 8);
}

TEST_F(ScreenTest, FloodFillFromABorderPixelDoesNothing) {
  draw_box(10, 10, 20, 20, 14);
  flood_fill(10, 15, 8, 14);
  EXPECT_EQ(count_colour(8), 0);
  EXPECT_EQ(count_colour(14), 40);
}

TEST_F(ScreenTest, FloodFillWithoutABorderFillsTheWholeScreen) {
  plot(100, 100, 8);
  flood_fill(0, 0, 8, 14);
  EXPECT_EQ(count_colour(8), screen_width * screen_height);
}

TEST_F(ScreenTest, FloodFillIsBoundedByTheScreenEdges) {
  // A border along x = 5 leaves the strip x 0..4 to fill, ending at the screen's own edges.
  fill_box(5, 0, 5, 479, 14);
  flood_fill(0, 479, 8, 14);
  expect_exactly_rectangle(0, 0, 4, 479, 8);
}

}  // namespace
}  // namespace kerval
