// Stroke tables of the glyph font and the two procedures that draw them.
#include "draw/glyphs.hpp"

#include <array>

#include "board/board.hpp"
#include "draw/strokes.hpp"

namespace kerval {

namespace {

// Turns a character into pixels at the shared pen. Each row of the two tables pairs a character
// with its strokes, and the rows stand in the order of glyph_characters, so a character's position
// in that string is also its row. The two public procedures differ only in the table and colour
// they hand to draw_glyph, which finds the row and passes its strokes to draw_strokes. The pen is
// not advanced, so a caller sets pen_x and pen_y before each character.
struct Glyph {
  // Read by in_glyph_order during the build; draw_glyph relies on the row's position instead.
  char character;
  // Offsets from the pen, not screen pixels. A list longer than max_strokes, 40, throws in a
  // constant expression and so stops the build; the large 8 uses 31 strokes: 7 bars, 8 lines and
  // 16 dots.
  StrokeList strokes;
};

using GlyphTable = std::array<Glyph, glyph_characters.size()>;

// Small glyphs: 2-pixel bars on a 10 by 10 block, offsets 1 to 10 from the pen.
// clang-format off
constexpr GlyphTable small_glyphs = {{
    {'0', {bar(2,1, 9,2), bar(2,9, 9,10), bar(1,2, 2,9), bar(9,2, 10,9)}},
    {'1', {bar(1,9, 10,10), bar(5,1, 6,8), line(4,2, 1,5), line(4,3, 1,6)}},
    {'2', {bar(1,9, 10,10), bar(1,5, 10,6), bar(1,1, 10,2), bar(1,7, 2,8), bar(9,3, 10,4)}},
    {'3', {bar(2,1, 9,2), bar(2,9, 9,10), bar(5,5, 9,6), bar(9,2, 10,4), bar(9,7, 10,9)}},
    {'4', {bar(1,5, 10,6), bar(1,1, 2,4), bar(9,1, 10,10)}},
    {'5', {bar(1,9, 10,10), bar(1,5, 10,6), bar(1,1, 10,2), bar(9,7, 10,8), bar(1,3, 2,4)}},
    {'6', {bar(1,9, 10,10), bar(1,5, 10,6), bar(1,1, 10,2), bar(9,7, 10,8), bar(1,3, 2,8)}},
    {'7', {bar(1,1, 10,2), line(10,3, 3,10), line(9,3, 2,10), line(8,3, 1,10)}},
    {'8', {bar(2,1, 9,2), bar(2,9, 9,10), bar(2,5, 9,6), bar(1,2, 2,4), bar(1,7, 2,9),
      bar(9,2, 10,4), bar(9,7, 10,9)}},
    {'9', {bar(1,9, 10,10), bar(1,5, 10,6), bar(1,1, 10,2), bar(9,3, 10,8), bar(1,3, 2,4)}},
    {'A', {bar(1,5, 10,6), bar(1,2, 2,10), bar(9,2, 10,10), bar(2,1, 9,2)}},
    {'B', {bar(1,1, 2,10), bar(1,9, 9,10), bar(1,5, 9,6), bar(1,1, 9,2), bar(9,2, 10,4),
      bar(9,7, 10,9)}},
    {'C', {bar(1,2, 2,9), bar(2,1, 10,2), bar(2,9, 10,10)}},
    {'D', {bar(2,1, 9,2), bar(2,9, 9,10), bar(1,1, 2,10), bar(9,2, 10,9)}},
    {'E', {bar(1,1, 2,10), bar(1,9, 10,10), bar(1,5, 6,6), bar(1,1, 10,2)}},
    {'F', {bar(1,1, 2,10), bar(1,5, 6,6), bar(1,1, 10,2)}},
    {'G', {bar(1,9, 10,10), bar(6,5, 8,6), bar(1,1, 10,2), bar(9,5, 10,8), bar(1,3, 2,8)}},
    {'H', {bar(1,5, 10,6), bar(1,1, 2,10), bar(9,1, 10,10)}},
    {'I', {bar(3,1, 8,2), bar(3,9, 8,10), bar(5,3, 6,8)}},
}};
// clang-format on

// Large glyphs: 5-pixel bars in a 33 by 33 area, offsets 4 to 36 from the pen (3 for the
// top of the "I").
// clang-format off
constexpr GlyphTable large_glyphs = {{
    {'0', {bar(6,4, 34,8), bar(6,32, 34,36), bar(4,6, 8,34), bar(32,6, 36,34), line(9,9, 10,9),
      line(30,9, 31,9), line(9,31, 10,31), line(30,31, 31,31), dot(35,5), dot(35,35), dot(5,5),
      dot(5,35), dot(9,30), dot(31,30), dot(9,10), dot(31,10)}},
    {'1', {bar(4,32, 36,36), bar(18,4, 22,31), line(17,4, 4,17), line(17,5, 5,17),
      line(17,6, 6,17), line(17,7, 7,17)}},
    {'2', {bar(4,4, 36,8), bar(4,18, 36,22), bar(4,32, 36,36), bar(32,9, 36,17), bar(4,23, 8,31)}},
    {'3', {bar(4,4, 34,8), bar(4,32, 34,36), bar(32,23, 36,34), bar(32,6, 36,17),
      bar(18,18, 34,22), line(30,17, 31,17), line(30,23, 31,23), line(30,9, 31,9),
      line(30,31, 31,31), dot(31,10), dot(31,30), dot(31,16), dot(31,24), dot(35,18), dot(35,22),
      dot(35,5), dot(35,35)}},
    {'4', {bar(4,4, 8,17), bar(32,4, 36,36), bar(4,18, 34,22)}},
    {'5', {bar(4,4, 36,8), bar(4,18, 36,22), bar(4,32, 36,36), bar(4,9, 8,17), bar(32,23, 36,31)}},
    {'6', {bar(4,4, 36,8), bar(4,18, 36,22), bar(4,32, 36,36), bar(4,9, 8,31), bar(32,23, 36,31)}},
    {'7', {bar(4,4, 36,8), line(8,36, 35,9), line(7,36, 34,9), line(6,36, 33,9), line(5,36, 32,9)}},
    {'8', {bar(4,23, 8,34), bar(4,6, 8,17), bar(6,4, 34,8), bar(6,32, 34,36), bar(32,23, 36,34),
      bar(32,6, 36,17), bar(6,18, 34,22), line(30,17, 31,17), line(30,23, 31,23),
      line(9,17, 10,17), line(9,23, 10,23), line(9,31, 10,31), line(30,31, 31,31), line(9,9, 10,9),
      line(30,9, 31,9), dot(35,5), dot(35,35), dot(5,5), dot(5,35), dot(9,30), dot(31,30),
      dot(9,10), dot(31,10), dot(5,18), dot(5,22), dot(9,16), dot(9,24), dot(31,16), dot(31,24),
      dot(35,18), dot(35,22)}},
    {'9', {bar(4,4, 36,8), bar(4,4, 8,18), bar(4,18, 36,22), bar(4,32, 36,36), bar(32,9, 36,31)}},
    {'A', {bar(4,6, 8,36), bar(32,6, 36,36), bar(4,18, 34,22), bar(6,4, 34,8), line(30,9, 31,9),
      line(9,9, 10,9), dot(9,10), dot(31,10), dot(5,5), dot(35,5)}},
    {'B', {bar(4,9, 8,31), bar(4,4, 34,8), bar(4,32, 34,36), bar(32,23, 36,34), bar(32,6, 36,17),
      bar(9,18, 34,22), line(30,17, 31,17), line(30,23, 31,23), line(30,9, 31,9),
      line(30,31, 31,31), dot(31,10), dot(31,30), dot(31,16), dot(31,24), dot(35,18), dot(35,22),
      dot(35,5), dot(35,35)}},
    {'C', {bar(6,4, 36,8), bar(6,32, 36,36), bar(4,6, 8,34), line(9,9, 10,9), line(9,31, 10,31),
      dot(9,10), dot(9,30), dot(5,5), dot(5,35)}},
    {'D', {bar(4,4, 34,8), bar(4,32, 34,36), bar(4,4, 8,36), bar(32,6, 36,34), line(30,9, 31,9),
      line(30,31, 31,31), dot(31,10), dot(31,30), dot(35,5), dot(35,35)}},
    {'E', {bar(4,4, 36,8), bar(4,18, 22,22), bar(4,32, 36,36), bar(4,4, 8,36)}},
    {'F', {bar(4,4, 36,8), bar(4,18, 22,22), bar(4,4, 8,36)}},
    {'G', {bar(4,4, 36,8), bar(20,18, 36,22), bar(4,32, 36,36), bar(4,9, 8,31), bar(32,23, 36,31)}},
    {'H', {bar(4,4, 8,36), bar(32,4, 36,36), bar(4,18, 34,22)}},
    {'I', {bar(8,32, 32,36), bar(18,9, 22,31), bar(8,3, 32,8)}},
}};
// clang-format on

// Both tables must list the characters in the order of glyph_characters, so that a look-up
// can index them directly.
constexpr bool in_glyph_order(const GlyphTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    // A row left out at the end fails here too: the array fills the gap with a Glyph whose
    // character is zero, which matches nothing in glyph_characters.
    if (table[i].character != glyph_characters[i]) return false;
  }
  return true;
}
// Swapping the rows of C and D in one table stops the build instead of drawing one letter for the
// other. A new character needs a place in glyph_characters and a row at the same place in both
// tables.
static_assert(in_glyph_order(small_glyphs) && in_glyph_order(large_glyphs));

void draw_glyph(const GlyphTable& table, char character, int colour) {
  // Positions count from 0: '7' gives 7, 'A' gives 10 and 'I', the last, gives 18.
  const std::size_t index = glyph_characters.find(character);
  // The search is case-sensitive, so 'a' ends here just as a space does. Without this return, npos
  // would index far past the 19 rows.
  if (index == std::string_view::npos) return;
  // With the pen at 100,50 the first bar of the small 1, from 1,9 to 10,10, fills 101,59 to
  // 110,60: ten pixels wide and two high, as both corners count.
  draw_strokes(table[index].strokes, colour);
}

}  // namespace

// The strokes cover pen + 1 to pen + 10 in both directions, so neighbouring characters need pens
// more than 10 pixels apart to leave a gap.
void draw_small_glyph(char character) { draw_glyph(small_glyphs, character, label_colour); }

void draw_large_glyph(char character) { draw_glyph(large_glyphs, character, entry_colour); }

}  // namespace kerval
