// The application icon's picture: the King icon on a framed cell, as the figure column shows
// it, drawn on the headless screen; every icon file is made of it at its own size.
#pragma once

#include <array>
#include <cstdint>

#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "platform/platform.hpp"

namespace kerval {

// The framed cell with its outline: 41 pixels of fill and a one-pixel ring round it.
inline constexpr int icon_tile = 43;

using IconTile = std::array<std::uint8_t, icon_tile * icon_tile>;

// The tile's palette indices, row by row.
inline IconTile draw_icon_tile() {
  start_fresh_program();
  clear_screen();
  pen_x = 1;
  pen_y = 1;
  draw_framed_cell();
  draw_icon(PieceIcon::KingIcon);
  IconTile pixels{};
  for (int y = 0; y < icon_tile; ++y)
    for (int x = 0; x < icon_tile; ++x)
      pixels[y * icon_tile + x] = static_cast<std::uint8_t>(pixel_at(x, y));
  return pixels;
}

// Pixel (x, y) of the tile scaled by nearest neighbour to size x size: the tile pixel under
// its centre.
inline std::uint8_t icon_pixel(const IconTile& tile, int size, int x, int y) {
  return tile[((2 * y + 1) * icon_tile / (2 * size)) * icon_tile +
              (2 * x + 1) * icon_tile / (2 * size)];
}

}  // namespace kerval
