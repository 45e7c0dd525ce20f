// Stroke tables of the piece icons and the procedure that draws them.
#include "draw/icons.hpp"

#include "board/board.hpp"
#include "draw/strokes.hpp"

namespace kerval {

namespace {

// Draws a piece icon by using its enumerator as the row number of one constant table. Each row
// holds an icon's strokes as offsets from the shared pen, and draw_icon passes them to
// draw_strokes, which adds the pen and paints them in icon_colour. The direct look-up holds only
// while the enumeration, all_piece_icons and the table agree in order, which in_enumeration_order
// checks during the build. A new icon therefore needs an enumerator, an entry in all_piece_icons
// and a row here, all at the same place.
struct Icon {
  // Names the row for the order check alone; draw_icon does not read it.
  PieceIcon icon;
  // In the king's first stack, lines_rows(31, 28, 12,28, 15,25), three steps move the left end
  // from 12 to 15 and the right end from 28 to 25, one pixel a row: 12-28 on row 31, 13-27 on 30,
  // 14-26 on 29 and 15-25 on 28. The longest list here is TokinIcon's, with 33 of the 40 strokes a
  // StrokeList can hold.
  StrokeList strokes;
};

// One row per icon, in enumeration order; offsets from the pen. Eleven icons stand on the
// base bar 8,32-32,36; the stacks are the narrowing feet, bowls and sloping edges.
// clang-format off
constexpr std::array<Icon, all_piece_icons.size()> icons = {{
    {PieceIcon::KingIcon, {bar(8,32, 32,36), lines_rows(31, 28, 12,28, 15,25), bar(16,10, 24,27),
      lines_rows(24, 14, 15,25, 5,35), bar(4,12, 36,13), bar(4,10, 14,11),
      lines_rows(9, 7, 5,13, 7,11), bar(26,10, 36,11), lines_rows(9, 7, 27,35, 29,33),
      bar(17,8, 23,9), bar(18,6, 22,7), bar(19,4, 21,5)}},
    {PieceIcon::QueenIcon, {bar(8,32, 32,36), lines_rows(31, 29, 9,31, 11,29), bar(12,14, 28,28),
      lines_rows(24, 20, 11,29, 7,33), bar(6,18, 34,19), bar(6,10, 7,17), bar(5,11, 8,14),
      bar(4,12, 9,13), bar(33,10, 34,17), bar(32,11, 35,14), bar(31,12, 36,13), bar(12,6, 13,13),
      bar(11,7, 14,10), bar(10,8, 15,9), bar(27,6, 28,13), bar(26,7, 29,10), bar(25,8, 30,9),
      bar(19,4, 21,13), bar(18,5, 22,8), bar(17,6, 23,7)}},
    {PieceIcon::BishopIcon, {bar(8,32, 32,36), bar(18,6, 22,31), bar(19,4, 21,5),
      lines_rows(31, 26, 12,28, 17,23), bar(17,8, 23,21), bar(16,10, 24,19), bar(15,12, 25,17),
      bar(14,14, 26,15)}},
    {PieceIcon::KnightIcon, {bar(8,32, 32,36), lines_rows(31, 24, 12,28, 19,35), bar(20,18, 36,23),
      line(4,17, 35,17), lines_rows(16, 4, 4,34, 16,22)}},
    {PieceIcon::RookIcon, {bar(8,32, 32,36), bar(4,4, 8,12), bar(13,4, 17,12), bar(23,4, 27,12),
      bar(32,4, 36,12), bar(4,12, 36,16), bar(12,16, 28,32), line(10,17, 11,17),
      line(29,17, 30,17), dot(11,18), dot(29,18), line(9,31, 11,31), line(29,31, 31,31),
      line(10,30, 11,30), line(29,30, 30,30), dot(11,29), dot(29,29)}},
    {PieceIcon::PawnIcon, {bar(8,32, 32,36), bar(18,4, 22,32), bar(12,9, 28,14),
      lines_rows(31, 23, 9,31, 17,23), lines_rows(19, 15, 17,23, 13,27),
      lines_rows(8, 4, 13,27, 17,23)}},
    {PieceIcon::CannonIcon, {bar(8,32, 32,36), lines_rows(31, 25, 9,31, 15,25), bar(16,4, 24,24),
      bar(6,9, 36,12), bar(4,10, 6,11), lines_rows(16, 13, 14,25, 8,28),
      lines_rows(8, 4, 8,28, 16,24)}},
    {PieceIcon::SilverIcon, {bar(8,32, 32,36), lines_rows(31, 26, 9,31, 14,26), bar(13,22, 27,25),
      bar(16,20, 24,21), bar(18,12, 22,19), bar(19,4, 21,11), bar(18,5, 22,10), bar(17,6, 23,9),
      bar(16,7, 24,8), bar(15,19, 16,20), bar(14,18, 15,19), bar(13,17, 14,18), bar(24,19, 25,20),
      bar(25,18, 26,19), bar(26,17, 27,18), bar(11,11, 12,18), bar(10,12, 13,17), bar(9,13, 14,16),
      bar(8,14, 15,15), bar(28,11, 29,18), bar(27,12, 30,17), bar(26,13, 31,16), bar(25,14, 32,15),
      bar(4,23, 36,24), bar(29,22, 35,25), bar(30,21, 34,26), bar(31,20, 33,27), bar(5,22, 11,25),
      bar(6,21, 10,26), bar(7,20, 9,27)}},
    {PieceIcon::TokinIcon, {bar(10,10, 30,30), bar(4,4, 5,5), bar(5,5, 7,7), bar(6,6, 9,9),
      bar(7,7, 11,11), bar(8,8, 12,12), bar(35,4, 36,5), bar(33,5, 35,7), bar(31,6, 34,9),
      bar(29,7, 33,11), bar(28,8, 32,12), bar(35,35, 36,36), bar(33,33, 35,35), bar(31,31, 34,34),
      bar(29,29, 33,33), bar(28,28, 32,32), bar(4,35, 5,36), bar(5,33, 7,35), bar(6,31, 9,34),
      bar(7,29, 11,33), bar(8,28, 12,32), bar(17,8, 23,9), bar(18,6, 22,7), bar(19,4, 21,5),
      bar(17,31, 23,32), bar(18,33, 22,34), bar(19,35, 21,36), bar(8,17, 9,23), bar(6,18, 7,22),
      bar(4,19, 5,21), bar(31,17, 32,23), bar(33,18, 34,22), bar(35,19, 36,21)}},
    {PieceIcon::LanceIcon, {bar(8,32, 32,36), lines_rows(31, 27, 9,31, 13,27), bar(14,24, 26,26),
      bar(15,20, 25,23), bar(16,16, 24,19), bar(17,12, 23,15), bar(18,8, 22,11), bar(19,4, 21,7)}},
    {PieceIcon::DragonIcon, {bar(8,32, 32,36), lines_rows(31, 25, 9,31, 15,25),
      lines_rows(20, 18, 15,25, 13,27), bar(16,8, 24,24), bar(17,6, 23,7), line(18,5, 22,5),
      line(19,4, 21,4), bar(9,12, 31,17), line(10,11, 13,11), line(11,10, 12,10),
      line(27,11, 30,11), line(28,10, 29,10), lines_columns(10, 4, 11,18, 17,24),
      lines_columns(30, 36, 11,18, 17,24)}},
    {PieceIcon::HorseIcon, {bar(8,32, 32,36), bar(10,26, 11,31), bar(16,26, 17,31),
      bar(23,26, 24,31), bar(29,26, 30,31), bar(8,14, 32,25), lines_columns(7, 4, 15,24, 18,21),
      lines_columns(33, 36, 15,24, 18,21), bar(14,10, 26,13), bar(10,7, 30,9),
      lines_rows(6, 4, 10,13, 10,11), lines_rows(6, 4, 27,30, 29,30),
      lines_rows(6, 4, 16,24, 18,22)}},
    {PieceIcon::ShellIcon, {bar(14,32, 26,36), bar(14,4, 26,8), bar(4,14, 8,26), bar(32,14, 36,26),
      lines_columns(13, 8, 31,35, 26,30), lines_columns(27, 32, 31,35, 26,30),
      lines_columns(13, 8, 5,9, 10,14), lines_columns(27, 32, 5,9, 10,14),
      lines_columns(5, 7, 13,27, 11,29), lines_columns(35, 33, 13,27, 11,29), bar(17,24, 23,28),
      bar(17,12, 23,16), bar(12,17, 16,23), bar(24,17, 28,23), line(18,23, 18,28),
      line(17,22, 17,28), line(16,21, 16,27), line(22,23, 22,28), line(23,22, 23,28),
      line(24,21, 24,27), line(18,12, 18,17), line(17,12, 17,18), line(16,13, 16,19),
      line(22,12, 22,17), line(23,12, 23,18), line(24,13, 24,19),
      lines_columns(13, 15, 16,24, 14,26), lines_columns(27, 25, 16,24, 14,26)}},
}};
// clang-format on

constexpr bool in_enumeration_order() {
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // The first test compares the row with the list, the second the enumerator's own value with
    // the row number: RookIcon must be 4 in row 4. If two enumerators changed places only in
    // PieceIcon, table and list would still agree with each other, and only the second test would
    // fail.
    if (icons[i].icon != all_piece_icons[i] || static_cast<std::size_t>(icons[i].icon) != i) {
      // A row missing at the end also leads here, because the array fills it with the zero
      // enumerator, KingIcon, which differs from the list's entry.
      return false;
    }
  }
  return true;
}
static_assert(in_enumeration_order(), "draw_icon indexes the table by the enumerator");

}  // namespace

void draw_icon(PieceIcon icon) {
  // The cast to an unsigned type turns a negative value into a very large one, so the single upper
  // bound below covers both ends of the range.
  const auto index = static_cast<std::size_t>(icon);
  // A value that names no row draws nothing instead of reading past the table.
  if (index >= icons.size()) return;
  // With the pen at 40,80 the base bar 8,32 to 32,36 covers 48,112 to 72,116.
  draw_strokes(icons[index].strokes, icon_colour);
}

}  // namespace kerval
