// Raster primitives on the palette-indexed screen; everything off-screen is dropped.
#include "platform/screen.hpp"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <vector>

namespace kerval {

namespace {

// Draws into the shared screen array, keeping colours to their low four bits and raising
// screen_changed when something may have been painted. Boxes are clipped once before their rows
// are filled, lines go through plot, which checks each pixel, and the flood fill keeps its own
// work list. The unchecked pixel accessor relies on its callers having tested or clipped the
// coordinates.
bool on_screen(int x, int y) { return x >= 0 && x < screen_width && y >= 0 && y < screen_height; }

std::uint8_t& pixel(int x, int y) { return screen[y * screen_width + x]; }

}  // namespace

int pixel_at(int x, int y) { return on_screen(x, y) ? pixel(x, y) : 0; }

void plot(int x, int y, int colour) {
  if (!on_screen(x, y)) return;
  pixel(x, y) = static_cast<std::uint8_t>(colour & 15);
  screen_changed = true;
}

void fill_box(int x1, int y1, int x2, int y2, int colour) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), screen_width - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), screen_height - 1);
  // A box wholly off-screen comes out of the clipping inverted: x from 650 to 700 gives left 650
  // and right 639.
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::fill(&pixel(left, y), &pixel(right, y) + 1, static_cast<std::uint8_t>(colour & 15));
  }
  screen_changed = true;
}

void draw_box(int x1, int y1, int x2, int y2, int colour) {
  fill_box(x1, y1, x2, y1, colour);
  fill_box(x1, y2, x2, y2, colour);
  fill_box(x1, y1, x1, y2, colour);
  fill_box(x2, y1, x2, y2, colour);
}

void draw_line(int x1, int y1, int x2, int y2, int colour) {
  // Bresenham: exact for the horizontal, vertical and 45-degree lines every caller draws.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int twice = 2 * error;
    // Both tests use the same doubled error, so one pass can move x and y together: from (0, 0) to
    // (3, 3) it is 0, which passes both.
    if (twice >= dy) {
      error += dy;
      x1 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y1 += step_y;
    }
  }
}

void flood_fill(int x, int y, int colour, int border) {
  if (!on_screen(x, y) || pixel(x, y) == (border & 15)) return;
  // A visited mark of our own, because pixels already of the fill colour must not stop us.
  static std::bitset<screen_width * screen_height> visited;
  // Static storage keeps its capacity between calls, so both containers must be emptied before
  // each fill.
  static std::vector<int> work;
  visited.reset();
  work.clear();
  const auto fill = static_cast<std::uint8_t>(colour & 15);
  const auto wall = static_cast<std::uint8_t>(border & 15);
  auto visit = [&](int px, int py) {
    if (!on_screen(px, py)) return;
    // Only valid after the bounds check: x 640 would otherwise index the next row's first pixel.
    const int index = py * screen_width + px;
    if (visited[index] || screen[index] == wall) return;
    // Marked when queued, not when painted, so a pixel reached from several neighbours is queued
    // only once.
    visited[index] = true;
    work.push_back(index);
  };
  visit(x, y);
  while (!work.empty()) {
    const int index = work.back();
    work.pop_back();
    screen[index] = fill;
    const int px = index % screen_width;
    const int py = index / screen_width;
    visit(px - 1, py);
    visit(px + 1, py);
    visit(px, py - 1);
    visit(px, py + 1);
  }
  screen_changed = true;
}

}  // namespace kerval
