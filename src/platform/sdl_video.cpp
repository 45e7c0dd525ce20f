// The video driver: a real display or a plain refusal, never an invisible window.
#include "platform/sdl_video.hpp"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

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
  tell_error(
      tr("no graphical display found; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland), "
         "or name a video driver in SDL_VIDEODRIVER"));
  std::exit(1);
}

// What SDL itself logs reaches the user as the program's own line.
// What SDL itself logs, and its errors, may quote the environment (a driver's name): escaped.
void log_as_kerval(void*, int, SDL_LogPriority, const char* message) {
  tell_error(escaped_text(message));
}

// A display connection takes a few file descriptors at once (SDL opens two to an X server).
constexpr int display_descriptors = 4;

// Why no descriptor could be had when display_descriptors were asked for at once; 0 when they
// could.
int descriptor_shortage() {
  int opened[display_descriptors];
  int error = 0;
  int count = 0;
  for (; count < display_descriptors; ++count) {
    opened[count] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (opened[count] < 0) {
      error = errno;
      break;
    }
  }
  for (int i = 0; i < count; ++i) ::close(opened[i]);
  return error;
}

// SDL_Init failed with a display named. A display that cannot be reached is none; but where
// the program could not have the file descriptors or the memory to reach it, that is the
// cause, and setting DISPLAY would not help.
[[noreturn]] void display_failed() {
  const std::string reason = escaped_text(SDL_GetError());
  const int shortage = descriptor_shortage();
  if (shortage != 0) {
    tell_error(
        fill(tr("cannot open the display: %s (SDL: %s)"), {std::strerror(shortage), reason}));
  } else if (reason.find("Out of memory") != std::string::npos) {
    tell_error(fill(tr("cannot open the display: SDL: %s"), {reason}));
  } else {
    no_display();
  }
  std::exit(1);
}

}  // namespace

void start_video() {
  SDL_LogSetOutputFunction(log_as_kerval, nullptr);
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
    tell_error("SDL: " + escaped_text(SDL_GetError()));
    std::exit(1);
  }
  const std::string drivers = display_drivers();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (drivers.empty()) no_display();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) display_failed();
}

}  // namespace kerval
