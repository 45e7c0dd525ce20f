// The 640x480 palette-indexed screen and its raster primitives.
#pragma once

#include <array>
#include <cstdint>

namespace kerval {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

// The standard 16 VGA colours as 0xRRGGBB, indexed by palette index.
inline constexpr std::array<std::uint32_t, 16> palette_rgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// One palette index per pixel, row by row from the top-left corner.
inline std::array<std::uint8_t, screen_width * screen_height> screen{};

// Set by every drawing operation; the backend presents the screen only when this is set.
inline bool screen_changed = true;

// Reads one pixel; off-screen reads give 0 so tests can probe edges freely.
int pixel_at(int x, int y);

// Every pixel of the rectangle between the corners, both included, corners in either order.
void fill_box(int x1, int y1, int x2, int y2, int colour);

// The one-pixel border of the rectangle between the corners.
void draw_box(int x1, int y1, int x2, int y2, int colour);

// A solid line with both ends included.
void draw_line(int x1, int y1, int x2, int y2, int colour);

// One pixel.
void plot(int x, int y, int colour);

// Paints the 4-connected region of non-border pixels holding (x, y); pixels already of the
// fill colour do not stop it, and nothing happens when (x, y) is of the border colour.
void flood_fill(int x, int y, int colour, int border);

}  // namespace kerval
