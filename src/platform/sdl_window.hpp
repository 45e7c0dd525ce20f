// The SDL window: its mode (full screen or a window), the scale of the picture in it, and the
// texture the screen is shown through.
#pragma once

#include <string_view>

#include "platform/picture_scale.hpp"

struct SDL_Window;

namespace kerval {

// The program's one window, from open_window until close_window; null outside that time.
inline SDL_Window* sdl_window = nullptr;

// Whether the window is full screen, as last handed to SDL.
inline bool full_screen_shown = true;

// Makes the window (hidden, full screen on the desktop), its renderer and its texture; ends
// the program with SDL's reason and status 1 where one cannot be had.
void open_window(std::string_view title);

// Shows the window made hidden by open_window.
void show_window();

// Where the picture stands in the renderer's output now.
OutputRect shown_picture_rect();

// Pixels per window coordinate: 2 on a HiDPI screen, 1 elsewhere.
double pixel_ratio();

// Alt+Enter: flips the mode the window is to have; follow_wanted_mode makes it so.
void toggle_full_screen();

// Hands SDL the mode the presses asked for, when it is not the one shown; true when it did.
bool follow_wanted_mode();

// The window moved, resized, was exposed or changed mode: its picture is drawn again, and a
// windowed frame's sizes are noted.
void note_window_change();

// The renderer lost its targets (true: its whole device): the texture is filled, or made, again.
void note_render_reset(bool device_lost);

// Shows the screen in the window if it changed or the window lost its picture.
void present_window();

// Sets the window's title, UTF-8 included.
void set_sdl_window_title(std::string_view title);

// Destroys the texture, the renderer and the window, which hands the display back.
void close_window();

}  // namespace kerval
