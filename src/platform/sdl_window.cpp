// The SDL window: full screen or windowed, the picture at a whole-number scale in it.
#include "platform/sdl_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"

namespace kerval {

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

// The window lost its picture (exposed, resized, switched mode) and must be drawn again even
// though the screen did not change.
bool redraw_needed = false;

// The texture lost its content (a renderer reset) and must be filled from the screen again.
bool upload_needed = false;

// Full screen as the Alt+Enter presses so far ask for it. A press only flips the wish; the
// window follows once per pump, after the events that came with the press, so SDL's wait for
// the window manager never falls between them.
bool full_screen_wanted = true;

// A window frame's sizes in window coordinates.
struct Frame {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The frame as last reported while windowed; all 0 until then (a full-screen window has none).
Frame known_frame;

// Room kept for a frame nobody reported (before the first windowed moment, and on Wayland,
// where SDL reports none): a title bar and thin borders.
constexpr Frame unknown_frame{48, 8, 8, 8};

// The leanest way to show the picture: SDL's software renderer drawing into the window's own
// framebuffer, with no GL driver loaded at all. Where the video driver has no framebuffer of its
// own (SDL's Wayland driver) or the framebuffer cannot take the screen's format (a 30-bit X
// screen), whichever renderer works there: GL through EGL or GLX. A renderer the user named
// through SDL_RENDER_DRIVER is taken as it comes.
SDL_Renderer* make_renderer() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* lean = SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE)) {
      return lean;
    }
  }
  return SDL_CreateRenderer(sdl_window, -1, 0);
}

// The one texture the screen is shown through; made again only when a renderer reset lost it.
bool make_texture() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              screen_width, screen_height);
  if (texture == nullptr) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  upload_needed = true;
  redraw_needed = true;
  return true;
}

// The screen through the palette into the texture.
void upload_screen() {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  const std::uint8_t* source = screen.data();
  for (int y = 0; y < screen_height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < screen_width; ++x) row[x] = 0xFF000000u | palette_rgb[*source++ & 15];
  }
  SDL_UnlockTexture(texture);
}

// Keeps the frame's sizes while windowed, when the window manager reports them.
void note_frame() {
  Frame frame;
  if (sdl_window == nullptr || full_screen_shown) return;
  if (SDL_GetWindowBordersSize(sdl_window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
      0)
    return;
  if (frame.top + frame.left + frame.bottom + frame.right > 0) known_frame = frame;
}

// The windowed size: the picture at the largest whole scale that fits the desktop's usable
// area with the window's frame, in window coordinates.
SDL_Point windowed_size(int display, double ratio) {
  SDL_Rect usable{0, 0, screen_width, screen_height};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  const bool frame_known =
      known_frame.top + known_frame.left + known_frame.bottom + known_frame.right > 0;
  const Frame& frame = frame_known ? known_frame : unknown_frame;
  usable.w -= frame.left + frame.right;
  usable.h -= frame.top + frame.bottom;
  const int scale =
      whole_scale(static_cast<int>(usable.w * ratio), static_cast<int>(usable.h * ratio));
  return {static_cast<int>(std::ceil(screen_width * scale / ratio)),
          static_cast<int>(std::ceil(screen_height * scale / ratio))};
}

}  // namespace

void open_window(std::string_view title) {
  // On X11 the window starts as large as the desktop: where no window manager makes it full
  // screen, it then still covers the screen SDL draws it for. (On Wayland the compositor sizes
  // it, and a first size larger than the picture's leaves the picture off centre.)
  SDL_Rect size{0, 0, screen_width, screen_height};
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_GetDisplayBounds(0, &size);
  sdl_window = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, size.w, size.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE |
                                    SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (sdl_window != nullptr) renderer = make_renderer();
  if (renderer == nullptr || !make_texture()) {
    tell_error("SDL: " + escaped_text(SDL_GetError()));
    std::exit(1);
  }
  SDL_SetWindowMinimumSize(sdl_window, screen_width, screen_height);
}

void show_window() { SDL_ShowWindow(sdl_window); }

OutputRect shown_picture_rect() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return picture_rect(width, height);
}

double pixel_ratio() {
  int window_width = 0;
  int window_height = 0;
  int output_width = 0;
  int output_height = 0;
  SDL_GetWindowSize(sdl_window, &window_width, &window_height);
  if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) != 0 || window_width <= 0)
    return 1.0;
  return std::max(1.0, static_cast<double>(output_width) / window_width);
}

void toggle_full_screen() { full_screen_wanted = !full_screen_wanted; }

bool follow_wanted_mode() {
  if (sdl_window == nullptr || full_screen_wanted == full_screen_shown) return false;
  full_screen_shown = full_screen_wanted;
  if (full_screen_shown) {
    SDL_SetWindowFullscreen(sdl_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    const double ratio = pixel_ratio();
    SDL_SetWindowFullscreen(sdl_window, 0);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(sdl_window));
    const SDL_Point size = windowed_size(display, ratio);
    SDL_SetWindowSize(sdl_window, size.x, size.y);
    SDL_SetWindowPosition(sdl_window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  redraw_needed = true;
  return true;
}

void note_window_change() {
  note_frame();
  redraw_needed = true;
}

void note_render_reset(bool device_lost) {
  if (device_lost) {
    if (renderer != nullptr) make_texture();
    return;
  }
  upload_needed = true;
  redraw_needed = true;
}

void present_window() {
  if (texture == nullptr) return;
  if (screen_changed || upload_needed) {
    upload_screen();
    screen_changed = false;
    upload_needed = false;
    redraw_needed = true;
  }
  if (!redraw_needed) return;
  redraw_needed = false;
  const OutputRect shown = shown_picture_rect();
  const SDL_Rect target{shown.x, shown.y, shown.width, shown.height};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
}

void set_sdl_window_title(std::string_view title) {
  if (sdl_window == nullptr) return;
  // X takes a title only in the characters of the program's locale, and C's are ASCII: a title
  // beyond them is set under a UTF-8 locale (left as it was where there is none).
  const bool ascii = std::all_of(title.begin(), title.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  if (!ascii) std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(sdl_window, std::string(title).c_str());
  if (!ascii) std::setlocale(LC_CTYPE, locale.c_str());
}

void close_window() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (sdl_window != nullptr) SDL_DestroyWindow(sdl_window);
  texture = nullptr;
  renderer = nullptr;
  sdl_window = nullptr;
}

}  // namespace kerval
