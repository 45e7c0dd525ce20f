// The X window destroyed by another client: its destruction comes through as an event, and the
// X errors about it are taken as the news that it is gone.
#include "sdl_window_lost.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

namespace kerval {

#if defined(SDL_VIDEO_DRIVER_X11)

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

// Of the X events, only the window's destruction enters SDL's queue: the others would only
// wake the program, and a key's text must stay right behind its key-down.
int keep_window_destroyed_only(void*, SDL_Event* event) {
  return event->type != SDL_SYSWMEVENT || is_watched_window_destroyed(event->syswm.msg);
}

}  // namespace

void watch_for_window_lost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  watched_window = info.info.x11.window;
  watched_display = info.info.x11.display;
  other_errors = XSetErrorHandler(take_x_error);
  SDL_SetEventFilter(keep_window_destroyed_only, nullptr);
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

void watch_for_window_lost(SDL_Window*) {}

bool tells_window_lost(const SDL_Event&) { return false; }

bool window_found_gone() { return false; }

#endif

}  // namespace kerval
