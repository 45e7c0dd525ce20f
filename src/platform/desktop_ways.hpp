// The desktop's ways of showing the game: each a row of the backend's procedures, to which
// desktop_backend.cpp passes every call on (backend.hpp says what each does). A third way on
// the desktop is one more row.
#pragma once

#include <string_view>

namespace kerval {

struct DesktopWay {
  void (*open)();
  void (*present)();
  void (*pump_events)();
  void (*wait_for_event)();
  void (*set_window_title)(std::string_view);
  void (*show_puzzle_code)(std::string_view);
  bool (*copy_to_clipboard)(std::string_view);
  void (*show_share_text)(std::string_view);
  void (*end_program)();  // hands the display back and ends the program with status 0
};

// The SDL window (sdl_backend.cpp).
extern const DesktopWay window_way;

// The terminal: pictures or the text view (terminal_backend.cpp).
extern const DesktopWay terminal_display_way;

}  // namespace kerval
