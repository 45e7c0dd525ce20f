// The pen: the shared drawing origin of glyphs, icons and framed cells.
#pragma once

#include <cstdint>

namespace kerval {

// Pixel position of the drawing origin; every glyph, icon and framed cell is drawn relative to
// it and leaves it as it found it. Callers set both before each call.
inline std::int32_t pen_x = 0;
inline std::int32_t pen_y = 0;

}  // namespace kerval
