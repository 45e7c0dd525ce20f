// The pointer over the SDL window: hidden while it rests over the full screen, and a left
// click on the picture handed on as the screen pixel under it.
#pragma once

#include <cstdint>
#include <optional>

struct SDL_MouseMotionEvent;
struct SDL_MouseButtonEvent;

namespace kerval {

// The pointer at rest: hidden over the full-screen picture, shown over a window.
void rest_pointer();

// A moved pointer shows; in full screen it hides again a few seconds after it stops.
void take_pointer_motion(const SDL_MouseMotionEvent& motion);

// A left click on the picture goes to pointer_pressed; the black border round it is no pixel.
void take_button_down(const SDL_MouseButtonEvent& down);

// The SDL time at which the shown pointer hides again; none while it is not to hide.
std::optional<std::uint32_t> pointer_hide_due();

// Hides the pointer once its time has come (SDL time `now`).
void hide_pointer_if_due(std::uint32_t now);

}  // namespace kerval
