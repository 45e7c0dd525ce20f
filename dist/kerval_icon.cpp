// Writes the application icon at the given sizes: the King icon on a framed cell, as the
// figure column shows it, drawn on the headless screen and scaled by nearest neighbour.
//   kerval_icon <folder> <size>...   writes <folder>/<size>x<size>.png for each size
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/number_argument.hpp"
#include "picture/png_writer.hpp"
#include "platform/platform.hpp"

namespace {

using namespace kerval;

// The framed cell with its outline: 41 pixels of fill and a one-pixel ring round it.
constexpr int tile = 43;

std::array<std::uint8_t, tile * tile> draw_tile() {
  start_fresh_program();
  clear_screen();
  pen_x = 1;
  pen_y = 1;
  draw_framed_cell();
  draw_icon(PieceIcon::KingIcon);
  std::array<std::uint8_t, tile * tile> pixels{};
  for (int y = 0; y < tile; ++y)
    for (int x = 0; x < tile; ++x) pixels[y * tile + x] = static_cast<std::uint8_t>(pixel_at(x, y));
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kerval_icon <folder> <size>...\n");
    return 2;
  }
  const auto pixels = draw_tile();
  for (int i = 2; i < argc; ++i) {
    // A picture taller than the screen is drawn at half its size and written doubled.
    const int size =
        static_cast<int>(number_argument("kerval_icon", "a size", argv[i], 1, 2 * screen_height));
    const int scale = size > screen_height ? 2 : 1;
    const int drawn = size / scale;
    if (size % scale != 0) {
      std::fprintf(stderr, "kerval_icon: a size above %d must be even, not %s\n", screen_height,
                   argv[i]);
      return 2;
    }
    // Each picture pixel takes the tile pixel under its centre.
    for (int y = 0; y < drawn; ++y)
      for (int x = 0; x < drawn; ++x)
        screen[y * screen_width + x] =
            pixels[((2 * y + 1) * tile / (2 * drawn)) * tile + (2 * x + 1) * tile / (2 * drawn)];
    const std::string size_text = std::to_string(size);
    if (!write_screen_png(std::string(argv[1]) + "/" + size_text + "x" + size_text + ".png", 0, 0,
                          drawn, drawn, scale))
      return 1;
  }
  return 0;
}
