// The window destroyed by another program (a desktop tool, a window manager): the program ends
// as when the window is closed, never on the X errors that the gone window brings.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace kerval {

// Where the window is an X window: from now on, the X errors about it once it is gone are no
// faults, and its destruction reaches the event queue. Elsewhere it does nothing.
void watch_for_window_lost(SDL_Window* window);

// Whether the event tells that another client destroyed the window.
bool tells_window_lost(const SDL_Event& event);

// Whether an X request found the window gone since the watch began.
bool window_found_gone();

}  // namespace kerval
