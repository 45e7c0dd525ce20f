// The picture's scale and cells for a terminal's size.
#include "platform/terminal_layout.hpp"

#include <algorithm>

#include "platform/picture_scale.hpp"

namespace kerval {

namespace {

// The row height assumed where the terminal does not tell its pixels: a common font's.
constexpr int assumed_row_height = 16;

}  // namespace

PictureLayout picture_layout(const TerminalSize& size, int graphics_width, int graphics_height) {
  PictureLayout layout;
  if (size.pixel_width <= 0 || size.pixel_height <= 0 || size.columns <= 0 || size.rows <= 0) {
    layout.picture_rows = (screen_height + assumed_row_height - 1) / assumed_row_height;
    return layout;
  }
  const int cell_width = size.pixel_width / size.columns;
  const int cell_height = size.pixel_height / size.rows;
  int scale =
      std::min(fitting_scale(size.pixel_width, size.pixel_height - cell_height), largest_scale);
  if (graphics_width > 0) scale = std::min(scale, graphics_width / screen_width);
  if (graphics_height > 0) scale = std::min(scale, graphics_height / screen_height);
  layout.fits = scale >= 1 && cell_width > 0 && cell_height > 0;
  layout.grid = {std::max(scale, 1), cell_width, cell_height};
  layout.picture_rows =
      cell_height > 0 ? (screen_height * layout.grid.scale + cell_height - 1) / cell_height : 0;
  return layout;
}

}  // namespace kerval
