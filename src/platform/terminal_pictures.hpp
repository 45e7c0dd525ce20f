// The screen as the bytes that draw it in a terminal, sixel graphics or the kitty graphics
// protocol, whole or by the rectangles that changed, each pixel blown up to a whole scale.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.hpp"

namespace kerval {

// A screen's palette indices, as the terminal was last sent them.
using ScreenPixels = std::array<std::uint8_t, screen_width * screen_height>;

// How the picture stands in the terminal: the scale, and the size of a text cell in pixels
// (0 where the terminal does not tell it, which leaves only whole pictures).
struct PictureGrid {
  int scale = 1;
  int cell_width = 0;
  int cell_height = 0;
};

// A part of the picture in the picture's own (scaled) pixels, starting at a cell's corner.
struct PictureArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureArea&) const = default;
};

// The areas that cover every pixel where `now` differs from `shown`, each grown to whole
// cells (and cut at the picture's edges), neighbours merged where one area costs less than
// two. Nothing when nothing changed.
std::vector<PictureArea> changed_areas(const ScreenPixels& shown, const ScreenPixels& now,
                                       const PictureGrid& grid);

// The whole picture as one area.
PictureArea whole_picture(int scale);

// The area of the picture as one sixel image (a device control string), in the screen's own
// colours: each palette index its own colour register, only those the area uses defined.
std::string sixel_area(const ScreenPixels& pixels, int scale, const PictureArea& area);

// The area as a PNG of 4 bits a pixel in the screen's palette, its pixel data at zlib's best.
std::string png_area(const ScreenPixels& pixels, int scale, const PictureArea& area);

// The area's 24-bit pixels through zlib at the given level (the form the kitty protocol also
// takes, kept for the measurements beside the PNG).
std::string rgb_zlib_area(const ScreenPixels& pixels, int scale, const PictureArea& area,
                          int level);

// The area as a kitty graphics image of the given id and stacking order, placed at the cursor,
// which stays where it is; the payload a PNG, in chunks of the protocol's size, and no reply.
std::string kitty_area(const ScreenPixels& pixels, int scale, const PictureArea& area,
                       unsigned image_id, int z);

// Deletes a kitty image and its data, with no reply.
std::string kitty_delete(unsigned image_id);

}  // namespace kerval
