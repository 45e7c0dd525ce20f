// The raw X events beside SDL's: the window's destruction comes through as an event, the X
// errors about the gone window are the news that it is gone, and a key pressed twice in quick
// succession is two presses.
#include "platform/sdl_x11_events.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

// Xlib is optional in the build (KERVAL_X11 where CMake found it); without it, or without SDL's
// X11 driver, the watch does nothing.
#if defined(KERVAL_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define KERVAL_WATCH_X11 1
#include <X11/XKBlib.h>
#endif

#include <array>

namespace kerval {

#if defined(KERVAL_WATCH_X11)

namespace {

// The window's X id and its connection while watched; 0 and null otherwise.
Window watched_window = 0;
Display* watched_display = nullptr;

// An X request named the watched window after it was gone. Set inside Xlib's error handler,
// which may call nothing of Xlib or SDL; read after each event.
bool window_gone = false;

// An X request named some other window or drawable that was gone: SDL asks about the window's
// frame and parents too, and these go with the window. Whether the window itself is still
// there is asked once the handler has returned.
bool window_in_doubt = false;

// The handler the errors about other resources go on to: Xlib's own, which ends the program.
XErrorHandler other_errors = nullptr;

// SDL's X11 driver takes a key's release followed within 2 ms (X time) by a press of the same
// key for auto-repeat: it drops the release and marks the press as a repeat. A key pressed
// twice quickly, or read by a busy X server in one go with the release before it (their times
// then the same), is two presses all the same. With detectable auto-repeat (which SDL asks
// for) the X server repeats a held key with presses alone, never a release between them: a
// press after a release of its key is a new one. So is a press another client sent: the
// server never repeats a key so.
bool repeats_without_release = false;

// By X keycode: a release of the key was read since its last press and since the last change
// of focus (a key held while the focus comes back was released, if ever, elsewhere).
std::array<bool, 256> released{};

// The X key press that SDL's key-down now being queued comes from; none (type 0) when the
// key-down comes from elsewhere (SDL's own, on focus gain).
XKeyEvent pending_press{};

// Mends the repeat mark of SDL's key-down from the press just read.
void mend_key_down(SDL_KeyboardEvent& down) {
  if (pending_press.type != KeyPress) return;
  bool& was_released = released[pending_press.keycode & 0xFF];
  if (down.repeat != 0 && (pending_press.send_event || (repeats_without_release && was_released)))
    down.repeat = 0;
  was_released = false;
  pending_press = {};
}

// Notes what a raw X event tells of the keys.
void note_keys(const XEvent& raw) {
  pending_press = raw.type == KeyPress ? raw.xkey : XKeyEvent{};
  if (raw.type == KeyRelease) released[raw.xkey.keycode & 0xFF] = true;
  if (raw.type == FocusIn || raw.type == FocusOut) released.fill(false);
}

int take_x_error(Display* display, XErrorEvent* error) {
  if (watched_window != 0 && error->resourceid == watched_window) {
    window_gone = true;
    return 0;
  }
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    window_in_doubt = true;
    return 0;
  }
  return other_errors != nullptr ? other_errors(display, error) : 0;
}

bool is_watched_window_destroyed(const SDL_SysWMmsg* message) {
  return message != nullptr && message->subsystem == SDL_SYSWM_X11 &&
         message->msg.x11.event.type == DestroyNotify &&
         message->msg.x11.event.xdestroywindow.window == watched_window;
}

// Reads the raw X events as SDL queues them, each right before what SDL makes of it. Of them
// only the window's destruction enters SDL's queue: the others would only wake the program,
// and a key's text must stay right behind its key-down. SDL's key-downs go in mended.
int read_raw_events(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN) {
    mend_key_down(event->key);
    return 1;
  }
  if (event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* message = event->syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return 0;
  note_keys(message->msg.x11.event);
  return is_watched_window_destroyed(message);
}

}  // namespace

void watch_x11_events(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  watched_window = info.info.x11.window;
  watched_display = info.info.x11.display;
  Bool supported = False;
  repeats_without_release =
      XkbSetDetectableAutoRepeat(watched_display, True, &supported) && supported;
  other_errors = XSetErrorHandler(take_x_error);
  SDL_SetEventFilter(read_raw_events, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool tells_window_lost(const SDL_Event& event) {
  return event.type == SDL_SYSWMEVENT && is_watched_window_destroyed(event.syswm.msg);
}

bool window_found_gone() {
  if (window_in_doubt && !window_gone) {
    window_in_doubt = false;
    // A round trip: where the window is gone, its error reaches the handler before it returns.
    XWindowAttributes attributes;
    XGetWindowAttributes(watched_display, watched_window, &attributes);
  }
  return window_gone;
}

#else

void watch_x11_events(SDL_Window*) {}

bool tells_window_lost(const SDL_Event&) { return false; }

bool window_found_gone() { return false; }

#endif

}  // namespace kerval
