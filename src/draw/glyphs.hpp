// The vector glyph font: digits and the letters A to I in a small and a large size.
#pragma once

#include <string_view>

namespace kerval {

// The characters both sizes have, in table order.
inline constexpr std::string_view glyph_characters = "0123456789ABCDEFGHI";

// Draws the 10 by 10 glyph of the character at the pen in label_colour: board labels and
// attack counts. Characters without a glyph draw nothing.
void draw_small_glyph(char character);

// Draws the 33 by 33 glyph of the character at the pen in entry_colour: the echo of a typed
// coordinate, on a framed cell at the same pen. Characters without a glyph draw nothing.
void draw_large_glyph(char character);

}  // namespace kerval
