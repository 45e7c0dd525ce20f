// Writes the Windows icon file of kerval.exe: the application icon at the sizes the Windows
// shell shows, each an uncompressed 32-bit picture, so that no image library is needed.
//   kerval_ico FILE
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "icon_tile.hpp"
#include "platform/screen.hpp"

namespace {

using namespace kerval;

constexpr int sizes[] = {16, 24, 32, 48, 64, 256};

void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// One picture as the icon format keeps it: a bitmap header of twice the height (the colour
// rows, then the transparency mask), the rows bottom up in blue, green, red, alpha, and a mask
// of zeros, as every pixel is opaque.
std::string icon_picture(const IconTile& tile, int size) {
  const int mask_row = (size + 31) / 32 * 4;
  std::string out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(2 * size));
  put16(out, 1);
  put16(out, 32);
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(size * size * 4 + mask_row * size));
  for (int i = 0; i < 4; ++i) put32(out, 0);
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x)
      put32(out, 0xFF000000u | palette_rgb[icon_pixel(tile, size, x, y) & 15]);
  out.append(static_cast<std::size_t>(mask_row * size), '\0');
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kerval_ico FILE\n");
    return 2;
  }
  const IconTile tile = draw_icon_tile();
  std::vector<std::string> pictures;
  for (const int size : sizes) pictures.push_back(icon_picture(tile, size));
  std::string out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // A width and height of 256 are written as 0.
    out += static_cast<char>(sizes[i] & 0xFF);
    out += static_cast<char>(sizes[i] & 0xFF);
    out += '\0';
    out += '\0';
    put16(out, 1);
    put16(out, 32);
    put32(out, static_cast<std::uint32_t>(pictures[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(pictures[i].size());
  }
  for (const std::string& picture : pictures) out += picture;
  std::ofstream file(argv[1], std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "kerval_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
