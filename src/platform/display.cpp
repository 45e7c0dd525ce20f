// Screen modes and program exit, on top of whichever backend is linked.
#include "platform/display.hpp"

#include "platform/backend.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"

namespace kerval {

void set_graphics_mode() {
  backend_open();
  reset_screen_and_text();
}

void reset_screen_and_text() {
  screen.fill(0);
  screen_changed = true;
  clear_text_shadow();
  cursor_row = 1;
  cursor_column = 1;
  text_foreground = 15;
  text_background = 0;
}

void clear_screen() {
  screen.fill(static_cast<std::uint8_t>(text_background & 15));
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
