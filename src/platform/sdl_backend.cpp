// The SDL2 backend: the window's procedures, and SDL's events handed to the window, the keys
// and the pointer in the order they came.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop_ways.hpp"
#include "platform/display.hpp"
#include "platform/sdl_keys.hpp"
#include "platform/sdl_pointer.hpp"
#include "platform/sdl_signals.hpp"
#include "platform/sdl_video.hpp"
#include "platform/sdl_window.hpp"
#include "platform/sdl_x11_events.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

namespace kerval {

namespace {

[[noreturn]] void window_end_program();

// Another program destroyed the window: the end is the one closing it would bring, but with
// nothing left to hand back. (SDL's destruction of the window would wait for ever for it to be
// unmapped.)
[[noreturn]] void end_with_window_lost() { std::exit(0); }

void take_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: window_end_program();
    case SDL_WINDOWEVENT_FOCUS_GAINED: note_focus_gain(event.timestamp); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: note_window_change(); break;
    default: break;
  }
}

void take_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: window_end_program();
    case SDL_KEYDOWN: take_key_down(event.key); break;
    case SDL_KEYUP: take_key_up(event.key); break;
    case SDL_MOUSEMOTION: take_pointer_motion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN: take_button_down(event.button); break;
    case SDL_WINDOWEVENT: take_window_event(event.window); break;
    case SDL_RENDER_TARGETS_RESET: note_render_reset(false); break;
    case SDL_RENDER_DEVICE_RESET: note_render_reset(true); break;
    case SDL_SYSWMEVENT:
      if (tells_window_lost(event)) end_with_window_lost();
      break;
    default: break;
  }
  if (window_found_gone()) end_with_window_lost();
}

// Milliseconds until the next timer is due, 0 when one is due now, -1 when none runs: at rest
// none does.
int next_timer_milliseconds() {
  const Uint32 now = SDL_GetTicks();
  Sint64 soonest = -1;
  for (const std::optional<std::uint32_t> due : {pointer_hide_due(), waiting_key_due()}) {
    if (!due) continue;
    const Sint64 left = std::max<Sint64>(0, static_cast<Sint32>(*due - now));
    if (soonest < 0 || left < soonest) soonest = left;
  }
  return static_cast<int>(soonest);
}

void run_due_timers() {
  const Uint32 now = SDL_GetTicks();
  hide_pointer_if_due(now);
  take_waiting_key_if_due(now);
}

void window_open() {
  if (sdl_window != nullptr) return;
  // A puzzle may sit unsolved for a long time; the screen saver is the user's business.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  post_quit_on_end_signals();
  start_video();
  open_window(program_title);
  watch_x11_events(sdl_window);
  show_window();
  // Once shown, when the window manager has given it borders, as Alt+Enter would.
  if (start_windowed) toggle_full_screen();
  // Keys are taken by their key-downs, never through text input: an input method would keep
  // the keys it composes with from the game, and the game types no text.
  SDL_StopTextInput();
  rest_pointer();
}

void window_present() { present_window(); }

void window_pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) take_event(event);
  run_due_timers();
  if (follow_wanted_mode()) rest_pointer();
}

void window_wait_for_event() {
  if (sdl_window == nullptr) {
    // Nothing to wait on before the window is open; a caller polling that early still idles.
    SDL_Delay(16);
    return;
  }
  // The event that ends the wait is the oldest one waiting, so taking it here keeps the order.
  SDL_Event event;
  const int timeout = next_timer_milliseconds();
  const int woken = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
  if (woken == 1) take_event(event);
  run_due_timers();
}

void window_set_title(std::string_view title) { set_sdl_window_title(title); }

void window_show_puzzle_code(std::string_view code) {
  if (code.empty()) return;
  print_during_play(fill(tr("puzzle %s"), {code}) + "\n");
}

bool window_copy_to_clipboard(std::string_view text) {
  return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

// Beside a window the share text goes to standard output, where a terminal that started the
// game shows it.
void window_show_share_text(std::string_view text) { print_during_play(text); }

void window_end_program() {
  // The window goes, which hands the display back (no mode was ever changed). SDL_Quit is left
  // out: it closes SDL's second X connection, over which SDL may just have sent the window a
  // wake-up message; where the server took that message after the window was gone, closing the
  // connection reports the error and Xlib's default handler ends the process with status 1
  // (seen with --window under load). The end of the process closes every connection.
  close_window();
  std::exit(0);
}

}  // namespace

const DesktopWay window_way{
    window_open,       window_present,          window_pump_events,       window_wait_for_event,
    window_set_title,  window_show_puzzle_code, window_copy_to_clipboard, window_show_share_text,
    window_end_program};

}  // namespace kerval
