// The kitty payload of a screen two ways, side by side: a PNG of 4-bit palette indices at
// zlib's best, and 24-bit pixels through zlib at its best level and at level 1 (the form sent
// before); and the sixel, with the time each takes. Reads screens as screen_after_keys writes
// them (640x480 palette indices):
//   terminal_payloads SCALE FILE.raw...
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/terminal_pictures.hpp"

namespace {

using namespace kerval;

template <class Encode>
void measure(const char* name, const std::vector<ScreenPixels>& screens, int scale, Encode encode) {
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const ScreenPixels& pixels : screens)
    bytes += encode(pixels, scale, whole_picture(scale)).size();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-28s %9.1f KB a screen %8.2f ms a screen\n", name,
              static_cast<double>(bytes) / screens.size() / 1000.0,
              seconds * 1000.0 / screens.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_payloads SCALE FILE.raw...\n");
    return 2;
  }
  const int scale = std::atoi(argv[1]);
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "terminal_payloads: SCALE is 1 to 8\n");
    return 2;
  }
  std::vector<ScreenPixels> screens;
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    if (bytes.size() != screen_width * screen_height) {
      std::fprintf(stderr, "terminal_payloads: %s is not a screen\n", argv[i]);
      return 1;
    }
    ScreenPixels& pixels = screens.emplace_back();
    std::copy(bytes.begin(), bytes.end(), pixels.begin());
  }
  std::printf("%zu whole screens at scale %d\n", screens.size(), scale);
  measure("PNG, 16 colours, zlib best", screens, scale, png_area);
  measure("RGB, zlib best (level 9)", screens, scale,
          [](const ScreenPixels& p, int s, const PictureArea& a) {
            return rgb_zlib_area(p, s, a, Z_BEST_COMPRESSION);
          });
  measure("RGB, zlib level 1 (before)", screens, scale,
          [](const ScreenPixels& p, int s, const PictureArea& a) {
            return rgb_zlib_area(p, s, a, Z_BEST_SPEED);
          });
  measure("sixel", screens, scale, sixel_area);
  return 0;
}
