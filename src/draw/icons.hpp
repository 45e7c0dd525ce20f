// Drawing the piece icons.
#pragma once

#include <array>

#include "draw/piece_icon.hpp"

namespace kerval {

// Every icon, in the order of the enumeration.
inline constexpr std::array<PieceIcon, piece_icon_count> all_piece_icons = [] {
  std::array<PieceIcon, piece_icon_count> icons{};
  for (std::size_t i = 0; i < icons.size(); ++i) icons[i] = static_cast<PieceIcon>(i);
  return icons;
}();

// Draws the icon at the pen in icon_colour, within offsets 4 to 36 so that it sits inside a
// framed cell drawn at the same pen. Only its strokes are painted; the pen is left as it was.
void draw_icon(PieceIcon icon);

}  // namespace kerval
