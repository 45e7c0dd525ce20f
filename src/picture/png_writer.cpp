// Screen to PNG through libpng's simplified writer, as an indexed image of the 16 colours.
#include "picture/png_writer.hpp"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"

namespace kerval {

// Cuts a rectangle out of the screen, enlarges it by a whole factor and has libpng write it as a
// colour-mapped PNG. The whole-screen overload takes the same path with the full rectangle at
// scale 1. Screen bytes go out unchanged as indices into a colour map built from palette_rgb, so
// no pixel is converted to RGB here.
bool write_screen_png(const std::string& path) {
  return write_screen_png(path, 0, 0, screen_width, screen_height, 1);
}

bool write_screen_png(const std::string& path, int left, int top, int width, int height,
                      int scale) {
  // The corner is clamped first because the size limits depend on it: on a 640-pixel-wide screen,
  // left 600 with width 100 leaves 40.
  left = std::clamp(left, 0, screen_width);
  top = std::clamp(top, 0, screen_height);
  width = std::clamp(width, 0, screen_width - left);
  height = std::clamp(height, 0, screen_height - top);
  scale = std::max(scale, 1);
  if (width == 0 || height == 0) {
    tell_error_as(path, "empty picture");
    return false;
  }

  std::vector<std::uint8_t> colour_map;
  for (const std::uint32_t rgb : palette_rgb) {
    colour_map.push_back(static_cast<std::uint8_t>(rgb >> 16));
    colour_map.push_back(static_cast<std::uint8_t>(rgb >> 8));
    colour_map.push_back(static_cast<std::uint8_t>(rgb));
  }

  const int out_width = width * scale;
  const int out_height = height * scale;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(out_width) * out_height);
  // Integer division repeats source pixels: at scale 3, x 0 to 2 read column left, x 3 to 5 column
  // left + 1.
  for (int y = 0; y < out_height; ++y)
    for (int x = 0; x < out_width; ++x)
      indices[static_cast<std::size_t>(y) * out_width + x] =
          screen[(top + y / scale) * screen_width + left + x / scale];

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(out_width);
  image.height = static_cast<png_uint_32>(out_height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette_rgb.size());
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), out_width,
                                               colour_map.data()) != 0;
  if (!written) tell_error_as(path, image.message);
  png_image_free(&image);
  return written;
}

}  // namespace kerval
