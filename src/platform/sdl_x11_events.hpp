// What the raw X events tell that SDL's X11 driver passes by: the window destroyed by another
// program, and key presses that SDL takes for auto-repeat although they are new presses.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace kerval {

// Where the window is an X window: from now on the X errors about it once it is gone are no
// faults, its destruction reaches the event queue, and a key-down marked as a repeat is a new
// press where the X server could not have repeated it yet. Elsewhere it does nothing.
void watch_x11_events(SDL_Window* window);

// Whether the event tells that another client destroyed the window.
bool tells_window_lost(const SDL_Event& event);

// Whether an X request found the window gone since the watch began.
bool window_found_gone();

}  // namespace kerval
