// The video driver: a real display or a plain refusal, never an invisible window.
#include "sdl_video.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// SDL's drivers for real displays in SDL's order, Wayland's first where a Wayland display is
// named and left out where none is: its probe would find nothing and only print a complaint.
std::string display_drivers() {
  const bool wayland = is_set("WAYLAND_DISPLAY");
  std::string drivers = wayland ? "wayland" : "";
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (shows_nothing(driver) || std::strcmp(driver, "wayland") == 0) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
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
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
    std::fprintf(stderr, "kerval: SDL: %s\n", SDL_GetError());
    std::exit(1);
  }
  const std::string drivers = display_drivers();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (drivers.empty() || SDL_Init(SDL_INIT_VIDEO) != 0) no_display();
}

}  // namespace kerval
