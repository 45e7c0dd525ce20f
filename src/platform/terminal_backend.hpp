// The terminal backend's procedures, which the desktop's dispatcher calls when the program
// plays in a terminal (see backend.hpp for what each does).
#pragma once

#include <string_view>

namespace kerval {

void terminal_open();
void terminal_present();
void terminal_pump_events();
void terminal_wait_for_event();
void terminal_set_window_title(std::string_view title);
void terminal_show_puzzle_code(std::string_view code);
[[noreturn]] void terminal_end_program();

// The text view's part of the terminal: writes what changed in the description since it last
// wrote (everything, the first time), as plain lines.
void write_text_view();

// The next text view is written whole, as on a new screen: the terminal shows nothing of it.
void restart_text_view();

// Writes all of the bytes to the terminal; false once the terminal is gone.
bool write_to_terminal(std::string_view bytes);

}  // namespace kerval
