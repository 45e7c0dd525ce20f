// The pointer over the SDL window: when it shows, and which pixel of the picture a click hits.
#include "platform/sdl_pointer.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/pointer_input.hpp"
#include "platform/screen.hpp"
#include "platform/sdl_window.hpp"

namespace kerval {

namespace {

// In full screen the pointer hides while it rests; a move shows it for this long.
constexpr Uint32 pointer_shown_milliseconds = 3000;

// When the shown pointer hides again; 0 while no such timer runs.
Uint32 pointer_hide_time = 0;

// Where the pointer was last reported, once it was: the first report (the window appearing
// under it) only says where it is, not that it moved.
bool pointer_known = false;
SDL_Point pointer_at{0, 0};

}  // namespace

void rest_pointer() {
  pointer_hide_time = 0;
  SDL_ShowCursor(full_screen_shown ? SDL_DISABLE : SDL_ENABLE);
}

void take_pointer_motion(const SDL_MouseMotionEvent& motion) {
  const bool moved = pointer_known && (motion.x != pointer_at.x || motion.y != pointer_at.y);
  pointer_known = true;
  pointer_at = {motion.x, motion.y};
  if (!moved) return;
  SDL_ShowCursor(SDL_ENABLE);
  if (full_screen_shown) pointer_hide_time = (SDL_GetTicks() + pointer_shown_milliseconds) | 1;
}

void take_button_down(const SDL_MouseButtonEvent& down) {
  if (down.button != SDL_BUTTON_LEFT || pointer_pressed == nullptr) return;
  const OutputRect picture = shown_picture_rect();
  const double ratio = pixel_ratio();
  int x = 0;
  int y = 0;
  if (picture_pixel(picture, static_cast<int>(std::floor(down.x * ratio)),
                    static_cast<int>(std::floor(down.y * ratio)), x, y))
    pointer_pressed(x, y);
}

std::optional<std::uint32_t> pointer_hide_due() {
  if (pointer_hide_time == 0) return std::nullopt;
  return pointer_hide_time;
}

void hide_pointer_if_due(std::uint32_t now) {
  if (pointer_hide_time != 0 && SDL_TICKS_PASSED(now, pointer_hide_time)) rest_pointer();
}

}  // namespace kerval
