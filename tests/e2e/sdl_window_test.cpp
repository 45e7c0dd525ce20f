// Where the SDL window puts the 640x480 picture in an output of a given size.
#include <gtest/gtest.h>

#include "platform/sdl_window.hpp"

namespace kerval {
namespace {

struct PlaceCase {
  int width;
  int height;
  OutputRect expected;
};

// The largest whole scale that fits, centred on black; below 640x480 the whole picture,
// scaled down by the side that limits it.
TEST(SdlWindowPicture, FillsTheOutputByTheSideThatLimitsIt) {
  const PlaceCase cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1600, 1200, {160, 120, 1280, 960}},
      {1300, 980, {10, 10, 1280, 960}},   {1920, 1080, {320, 60, 1280, 960}},
      {1940, 1460, {10, 10, 1920, 1440}}, {800, 1200, {80, 360, 640, 480}},
      {400, 300, {0, 0, 400, 300}},       {400, 400, {0, 50, 400, 300}},
      {600, 300, {100, 0, 400, 300}},     {320, 480, {0, 120, 320, 240}},
  };
  for (const PlaceCase& c : cases) {
    const OutputRect shown = picture_rect(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(shown.x, c.expected.x);
    EXPECT_EQ(shown.y, c.expected.y);
    EXPECT_EQ(shown.width, c.expected.width);
    EXPECT_EQ(shown.height, c.expected.height);
  }
}

}  // namespace
}  // namespace kerval
