// Writes the application icon at the given sizes: the King icon on a framed cell, as the
// figure column shows it, drawn on the headless screen and scaled by nearest neighbour.
//   kerval_icon <folder> <size>...   writes <folder>/<size>x<size>.png for each size
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/number_argument.hpp"
#include "icon_tile.hpp"
#include "picture/png_writer.hpp"
#include "platform/platform.hpp"

using namespace kerval;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kerval_icon <folder> <size>...\n");
    return 2;
  }
  const IconTile pixels = draw_icon_tile();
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
        screen[y * screen_width + x] = icon_pixel(pixels, drawn, x, y);
    const std::string size_text = std::to_string(size);
    if (!write_screen_png(std::string(argv[1]) + "/" + size_text + "x" + size_text + ".png", 0, 0,
                          drawn, drawn, scale))
      return 1;
  }
  return 0;
}
