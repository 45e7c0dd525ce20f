// Printing on the text layer: opaque 8x16 cells from the code page 437 font.
#include "platform/text.hpp"

#include <algorithm>

#include "platform/font_cp437.hpp"
#include "platform/screen.hpp"

namespace kerval {

namespace {

// One row past the last keeps the cursor in a known range when text runs off the bottom.
constexpr int parking_row = text_rows + 1;

// The row stops at 31, below the last painted row, so text that runs off the bottom is dropped and
// nothing scrolls.
void advance_row() { cursor_row = std::min(cursor_row + 1, parking_row); }

void paint_cell(int row, int column, std::uint8_t code) {
  // Leaves before the shadow or the screen is indexed; this is what makes printing on row 31
  // harmless.
  if (row < 1 || row > text_rows || column < 1 || column > text_columns) return;
  text_shadow[row - 1][column - 1] = code;
  const auto& glyph = font_cp437[code];
  const int left = (column - 1) * cell_width;
  const int top = (row - 1) * cell_height;
  const auto ink = static_cast<std::uint8_t>(text_foreground & 15);
  const auto paper = static_cast<std::uint8_t>(text_background & 15);
  for (int y = 0; y < cell_height; ++y) {
    std::uint8_t* line = &screen[(top + y) * screen_width + left];
    // The glyph row's top bit is the leftmost pixel: 0x80 inks only x = 0, 0x01 only x = 7.
    for (int x = 0; x < cell_width; ++x) line[x] = (glyph[y] & (0x80 >> x)) ? ink : paper;
  }
  screen_changed = true;
}

}  // namespace

void locate(int row, int column) {
  if (row != 0) cursor_row = std::clamp(row, 1, parking_row);
  if (column != 0) cursor_column = std::clamp(column, 1, text_columns);
}

void set_text_colour(int foreground) { text_foreground = foreground & 15; }

void set_text_colour(int foreground, int background) {
  text_foreground = foreground & 15;
  text_background = background & 15;
}

void print_text(std::string_view text) {
  for (const char c : text) {
    paint_cell(cursor_row, cursor_column, static_cast<std::uint8_t>(c));
    // The wrap comes as soon as column 80 is painted, before print_newline: 80 characters from row
    // 1, column 1 leave the cursor on row 3.
    if (++cursor_column > text_columns) {
      cursor_column = 1;
      advance_row();
    }
  }
  print_newline();
}

void print_newline() {
  cursor_column = 1;
  advance_row();
}

std::string_view shadow_row(int row) {
  // Rows count from 1; at() throws for row 0 or 31. The view points into text_shadow, so later
  // printing shows through it.
  const auto& cells = text_shadow.at(row - 1);
  return {reinterpret_cast<const char*>(cells.data()), cells.size()};
}

void clear_text_shadow() { text_shadow = blank_text_shadow(); }

}  // namespace kerval
