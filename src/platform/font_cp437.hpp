// The 8x16 code page 437 text font, generated from GNU Unifont by tools/make_cp437_font.py.
#pragma once

#include <array>
#include <cstdint>

namespace kerval {

// 256 glyphs of 16 rows; the top bit of each row byte is the leftmost pixel.
extern const std::array<std::array<std::uint8_t, 16>, 256> font_cp437;

// The Unicode character each byte's glyph shows (0 for byte 0, which shows nothing), so that
// the text layer can be read out as plain text.
extern const std::array<std::uint16_t, 256> font_cp437_code_points;

}  // namespace kerval
