// The 80x30 text layer of 8x16 code page 437 cells over the graphics screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kerval {

inline constexpr int text_columns = 80;
inline constexpr int text_rows = 30;
inline constexpr int cell_width = 8;
inline constexpr int cell_height = 16;

// Cursor, 1-based; the row may stand one past the last row after printing on row 30.
inline int cursor_row = 1;
inline int cursor_column = 1;
inline int text_foreground = 15;
inline int text_background = 0;

// The character code last printed in each cell (space where nothing was), so that tests and
// anyone debugging can read the screen as text: text_shadow[row - 1][column - 1].
using TextShadow = std::array<std::array<std::uint8_t, text_columns>, text_rows>;

// Every cell a space: the shadow of a text layer on which nothing was printed.
constexpr TextShadow blank_text_shadow() {
  TextShadow shadow{};
  for (auto& row : shadow) row.fill(' ');
  return shadow;
}

inline TextShadow text_shadow = blank_text_shadow();

// Moves the cursor; 0 for either coordinate keeps it.
void locate(int row, int column);

// Sets the foreground, keeping the background.
void set_text_colour(int foreground);

// Sets both text colours.
void set_text_colour(int foreground, int background);

// Prints code page 437 bytes, each repainting its whole cell, wrapping past column 80;
// afterwards the cursor stands at column 1 of the next row.
void print_text(std::string_view text);

// Cursor to column 1 of the next row.
void print_newline();

// The text of one row of the shadow, 80 characters, for tests and debugging.
std::string_view shadow_row(int row);

// Forgets every printed character: all cells read as spaces again.
void clear_text_shadow();

}  // namespace kerval
