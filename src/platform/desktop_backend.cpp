// The desktop's choice between the SDL window and the terminal, made once at start: every
// backend procedure goes to the one chosen, so nothing above the platform knows which runs.
#include <unistd.h>

#include <cstdlib>

#include "platform/backend.hpp"
#include "platform/desktop_ways.hpp"
#include "platform/terminal_choice.hpp"

namespace kerval {

namespace {

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// A display, or a video driver named for SDL: the window. No display, but standard input and
// output on a terminal: the terminal. Neither: the window, which says that no display is there.
const DesktopWay& choose() {
  if (terminal_wanted) return terminal_display_way;
  const bool display = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY") || is_set("SDL_VIDEODRIVER");
  if (!display && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return terminal_display_way;
  return window_way;
}

// Chosen at the first call, after the command line has been read.
const DesktopWay& chosen() {
  static const DesktopWay& way = choose();
  return way;
}

}  // namespace

void backend_open() { chosen().open(); }

void backend_present() { chosen().present(); }

void backend_pump_events() { chosen().pump_events(); }

void backend_wait_for_event() { chosen().wait_for_event(); }

void backend_set_window_title(std::string_view title) { chosen().set_window_title(title); }

void backend_show_puzzle_code(std::string_view code) { chosen().show_puzzle_code(code); }

bool backend_copy_to_clipboard(std::string_view text) { return chosen().copy_to_clipboard(text); }

void show_share_text(std::string_view text) { chosen().show_share_text(text); }

void backend_end_program() {
  chosen().end_program();
  std::exit(0);
}

}  // namespace kerval
