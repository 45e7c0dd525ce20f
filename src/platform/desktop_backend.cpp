// The desktop's choice between the SDL window and the terminal, made once at start: every
// backend procedure goes to the one chosen, so nothing above the platform knows which runs.
#include <unistd.h>

#include <cstdlib>

#include "platform/backend.hpp"
#include "platform/terminal_backend.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/window_backend.hpp"

namespace kerval {

namespace {

// The procedures of one way of showing the game.
struct Procedures {
  void (*open)();
  void (*present)();
  void (*pump_events)();
  void (*wait_for_event)();
  void (*set_window_title)(std::string_view);
  void (*show_puzzle_code)(std::string_view);
  void (*end_program)();
};

constexpr Procedures window_procedures{
    window_open,      window_present,          window_pump_events, window_wait_for_event,
    window_set_title, window_show_puzzle_code, window_end_program};

constexpr Procedures terminal_procedures{
    terminal_open,           terminal_present,          terminal_pump_events,
    terminal_wait_for_event, terminal_set_window_title, terminal_show_puzzle_code,
    terminal_end_program};

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// A display, or a video driver named for SDL: the window. No display, but standard input and
// output on a terminal: the terminal. Neither: the window, which says that no display is there.
const Procedures& choose() {
  if (terminal_wanted) return terminal_procedures;
  const bool display = is_set("DISPLAY") || is_set("WAYLAND_DISPLAY") || is_set("SDL_VIDEODRIVER");
  if (!display && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return terminal_procedures;
  return window_procedures;
}

// Chosen at the first call, after the command line has been read.
const Procedures& chosen() {
  static const Procedures& procedures = choose();
  return procedures;
}

}  // namespace

void backend_open() { chosen().open(); }

void backend_present() { chosen().present(); }

void backend_pump_events() { chosen().pump_events(); }

void backend_wait_for_event() { chosen().wait_for_event(); }

void backend_set_window_title(std::string_view title) { chosen().set_window_title(title); }

void backend_show_puzzle_code(std::string_view code) { chosen().show_puzzle_code(code); }

void backend_end_program() {
  chosen().end_program();
  std::exit(0);
}

}  // namespace kerval
