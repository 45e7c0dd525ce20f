// The terminal backend's parts that its own files share; its procedures are the row
// terminal_display_way (desktop_ways.hpp).
#pragma once

#include <string_view>

namespace kerval {

// Hands the terminal back and ends the program with status 0.
[[noreturn]] void terminal_end_program();

// The text view's part of the terminal: writes what changed in the description since it last
// wrote (everything, the first time), as plain lines no wider than the terminal's columns; rows
// past what the terminal's rows show unread wait behind a more line (rows 0: none wait).
void write_text_view(int columns, int rows);

// Lines of the program's own (ended by line feeds) among the text view's, in their turn.
void write_text_lines(std::string_view text, int columns, int rows);

// The player typed: what the terminal shows has been seen.
void text_view_typed();

// Whether the more line waits for Space; the next page after it; the more line taken away at
// the end.
bool text_view_waits();
void text_view_go_on(int rows);
void end_text_view();

// The next text view is written whole, as on a new screen: the terminal shows nothing of it.
void restart_text_view();

// Writes all of the bytes to the terminal; false once the terminal is gone.
bool write_to_terminal(std::string_view bytes);

}  // namespace kerval
