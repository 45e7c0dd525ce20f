// Screen modes and program exit, on top of whichever backend is linked.
#include "platform/display.hpp"

#include <cstring>

#include "platform/backend.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"

namespace kerval {

void set_graphics_mode() {
  // Only the first call opens the display; later ones just reset the screen.
  backend_open();
  reset_screen_and_text();
}

namespace {

// The screen filled with one colour as a memset: std::array::fill takes its value by reference
// and, built for size (the page), rereads it for each of the 307,200 bytes.
void fill_screen(std::uint8_t colour) { std::memset(screen.data(), colour, screen.size()); }

}  // namespace

void reset_screen_and_text() {
  fill_screen(0);
  screen_changed = true;
  clear_text_shadow();
  cursor_row = 1;
  cursor_column = 1;
  text_foreground = 15;
  text_background = 0;
}

void clear_screen() {
  fill_screen(static_cast<std::uint8_t>(text_background & 15));
  screen_changed = true;
  clear_text_shadow();
  cursor_row = 1;
  cursor_column = 1;
}

void set_window_title(std::string_view title) { backend_set_window_title(title); }

void show_puzzle_code(std::string_view code) { backend_show_puzzle_code(code); }

bool copy_to_clipboard(std::string_view text) { return backend_copy_to_clipboard(text); }

void refuse_start(std::string_view message) { backend_refuse_start(message); }

void end_program() { backend_end_program(); }

}  // namespace kerval
