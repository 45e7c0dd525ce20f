// The video driver: a real display or a plain refusal, never an invisible window.
#include "sdl_video.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kerval {

namespace {

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// The drivers that show nothing on any screen.
bool shows_nothing(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

[[noreturn]] void no_display() {
  std::fputs(
      "kerval: no graphical display found; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), "
      "or name a video driver in SDL_VIDEODRIVER\n",
      stderr);
  std::exit(1);
}

}  // namespace

void start_video() {
  const bool driver_named = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
  if (!driver_named && is_set("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (!driver_named) no_display();
    std::fprintf(stderr, "kerval: SDL: %s\n", SDL_GetError());
    std::exit(1);
  }
  if (!driver_named && shows_nothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    no_display();
  }
}

}  // namespace kerval
