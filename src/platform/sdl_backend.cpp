// The SDL2 window: shows the screen at a whole-number scale and turns typing into queued keys.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend.hpp"
#include "display.hpp"
#include "keyboard.hpp"
#include "pointer.hpp"
#include "screen.hpp"

namespace kerval {

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

// The window lost its picture (exposed, resized, switched mode) and must be drawn again even
// though the screen did not change.
bool redraw_needed = false;

// The texture lost its content (a renderer reset) and must be filled from the screen again.
bool upload_needed = false;

// Set by a focus gain and kept while only key-downs without text follow it: those are the
// keys the system reports as already held when the window came back, not keys typed now.
bool after_focus_gain = false;

// Keys whose character text input never sends: the key-down itself is the key.
struct ControlKey {
  SDL_Keycode key;
  char character;
};

constexpr std::array<ControlKey, 5> control_keys = {{
    {SDLK_RETURN, '\r'},
    {SDLK_KP_ENTER, '\r'},
    {SDLK_ESCAPE, '\x1b'},
    {SDLK_BACKSPACE, '\b'},
    {SDLK_TAB, '\t'},
}};

// Keys without a character: the second byte is the PC keyboard's extended code where the
// key has one, otherwise the low byte of SDL's scancode.
struct ExtendedKey {
  SDL_Scancode scancode;
  std::uint8_t code;
};

constexpr std::array<ExtendedKey, 22> extended_keys = {{
    {SDL_SCANCODE_F1, 59},     {SDL_SCANCODE_F2, 60},       {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},     {SDL_SCANCODE_F5, 63},       {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},     {SDL_SCANCODE_F8, 66},       {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_F11, 133},     {SDL_SCANCODE_F12, 134},
    {SDL_SCANCODE_HOME, 71},   {SDL_SCANCODE_UP, 72},       {SDL_SCANCODE_PAGEUP, 73},
    {SDL_SCANCODE_LEFT, 75},   {SDL_SCANCODE_RIGHT, 77},    {SDL_SCANCODE_END, 79},
    {SDL_SCANCODE_DOWN, 80},   {SDL_SCANCODE_PAGEDOWN, 81}, {SDL_SCANCODE_INSERT, 82},
    {SDL_SCANCODE_DELETE, 83},
}};

// Keys that only change other keys: pressing one alone is no key press of its own.
constexpr std::array<SDL_Scancode, 12> modifier_keys = {{
    SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_LSHIFT,
    SDL_SCANCODE_LALT,
    SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_RALT,
    SDL_SCANCODE_RGUI,
    SDL_SCANCODE_CAPSLOCK,
    SDL_SCANCODE_NUMLOCKCLEAR,
    SDL_SCANCODE_SCROLLLOCK,
    SDL_SCANCODE_MODE,
}};

// The largest whole factor by which the 640x480 picture fits into width x height, at least 1.
int whole_scale(int width, int height) {
  return std::max(1, std::min(width / screen_width, height / screen_height));
}

// Mesa's software rasterisers pass for accelerated OpenGL; drawing through them costs more
// than SDL's own software renderer, so they count as no acceleration.
bool renders_in_software(SDL_Renderer* candidate) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(candidate, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char*(SDLCALL*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return false;
  constexpr unsigned gl_renderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(get_string(gl_renderer));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// An accelerated renderer with vsync when there is a real one, else SDL's software renderer.
// A renderer the user named through SDL_RENDER_DRIVER is taken as it comes.
SDL_Renderer* make_renderer() {
  const bool driver_named = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* made =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (made != nullptr && !driver_named && renders_in_software(made)) {
    SDL_DestroyRenderer(made);
    made = nullptr;
  }
  if (made != nullptr) return made;
  // Without this SDL would probe OpenGL once more for the window's own framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  made = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
  if (made == nullptr) made = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return made;
}

// Pixels per window coordinate: 2 on a HiDPI screen, 1 elsewhere.
double pixel_ratio() {
  int window_width = 0;
  int window_height = 0;
  int output_width = 0;
  int output_height = 0;
  SDL_GetWindowSize(window, &window_width, &window_height);
  if (SDL_GetRendererOutputSize(renderer, &output_width, &output_height) != 0 || window_width <= 0)
    return 1.0;
  return std::max(1.0, static_cast<double>(output_width) / window_width);
}

// The windowed size: the picture at the largest whole scale that fits the desktop's usable
// area, in window coordinates.
SDL_Point windowed_size(int display, double ratio) {
  SDL_Rect usable{0, 0, screen_width, screen_height};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  if (window != nullptr && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    usable.w -= left + right;
    usable.h -= top + bottom;
  }
  const int scale =
      whole_scale(static_cast<int>(usable.w * ratio), static_cast<int>(usable.h * ratio));
  return {static_cast<int>(std::ceil(screen_width * scale / ratio)),
          static_cast<int>(std::ceil(screen_height * scale / ratio))};
}

// Alt+Enter: desktop full-screen to a window at the largest whole scale, and back.
void toggle_full_screen() {
  if (window == nullptr) return;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    const double ratio = pixel_ratio();
    SDL_SetWindowFullscreen(window, 0);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const SDL_Point size = windowed_size(display, ratio);
    SDL_SetWindowSize(window, size.x, size.y);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  } else {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  redraw_needed = true;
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

// Where the picture stands in the renderer's output: the largest whole scale, centred.
SDL_Rect picture_rect() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const int scale = whole_scale(width, height);
  return {(width - screen_width * scale) / 2, (height - screen_height * scale) / 2,
          screen_width * scale, screen_height * scale};
}

// A left click on the picture, handed on as the screen pixel under it; the black border round
// the picture is no pixel of it.
void take_button_down(const SDL_MouseButtonEvent& down) {
  if (down.button != SDL_BUTTON_LEFT || pointer_pressed == nullptr) return;
  const SDL_Rect picture = picture_rect();
  const double ratio = pixel_ratio();
  const int x = static_cast<int>(std::floor(down.x * ratio)) - picture.x;
  const int y = static_cast<int>(std::floor(down.y * ratio)) - picture.y;
  if (x < 0 || y < 0 || x >= picture.w || y >= picture.h) return;
  pointer_pressed(x * screen_width / picture.w, y * screen_height / picture.h);
}

bool is_modifier(SDL_Scancode scancode) {
  return std::find(modifier_keys.begin(), modifier_keys.end(), scancode) != modifier_keys.end();
}

std::string key_without_character(SDL_Scancode scancode) {
  std::uint8_t code = static_cast<std::uint8_t>(scancode & 0xFF);
  for (const ExtendedKey& key : extended_keys) {
    if (key.scancode == scancode) code = key.code;
  }
  return std::string{'\0', static_cast<char>(code)};
}

// A printable ASCII character, the only characters the program's keys are made of.
bool is_single_character(const char* text) {
  return text[0] >= ' ' && text[0] < 127 && text[1] == '\0';
}

// Takes the text input that SDL queues right behind the key-down that typed it, if any.
bool take_following_text(SDL_Event& text) {
  SDL_PumpEvents();
  return SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
         text.type == SDL_TEXTINPUT &&
         SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1;
}

// One key press, one queue entry: the character its text gave, else what the key itself means.
void take_key_down(const SDL_KeyboardEvent& down) {
  SDL_Event text;
  const bool has_text = take_following_text(text);
  const bool held_over = after_focus_gain && !has_text;
  after_focus_gain = held_over;
  if (down.repeat != 0 || held_over) return;
  const SDL_Keycode key = down.keysym.sym;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (down.keysym.mod & KMOD_ALT) != 0) {
    toggle_full_screen();
    return;
  }
  for (const ControlKey& control : control_keys) {
    if (control.key == key) {
      push_key(std::string(1, control.character));
      return;
    }
  }
  if (has_text && is_single_character(text.text.text)) {
    push_key(text.text.text);
  } else if (!is_modifier(down.keysym.scancode)) {
    push_key(key_without_character(down.keysym.scancode));
  }
}

// Text that came without a key-down (an input method, say): each printable character a key.
void take_text(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= ' ' && *text < 127) push_key(std::string(1, *text));
  }
}

void take_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: backend_end_program();
    case SDL_WINDOWEVENT_FOCUS_GAINED: after_focus_gain = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: redraw_needed = true; break;
    default: break;
  }
}

}  // namespace

void backend_open() {
  if (window != nullptr) return;
  // A puzzle may sit unsolved for a long time; the screen saver is the user's business.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL: %s", SDL_GetError());
    std::exit(1);
  }
  // With no display SDL falls back to drawing off screen, where nobody could see or play.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL: no display to open");
    SDL_Quit();
    std::exit(1);
  }
  const SDL_Point size = windowed_size(0, 1.0);
  window = SDL_CreateWindow("Kerval generator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            size.x, size.y,
                            SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_RESIZABLE |
                                SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window != nullptr) renderer = make_renderer();
  if (renderer == nullptr || !make_texture()) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "SDL: %s", SDL_GetError());
    std::exit(1);
  }
  SDL_SetWindowMinimumSize(window, screen_width, screen_height);
  SDL_ShowWindow(window);
  // Once shown, when the window manager has given it borders, as Alt+Enter would.
  if (start_windowed) toggle_full_screen();
  SDL_StartTextInput();
}

void backend_present() {
  if (texture == nullptr) return;
  if (screen_changed || upload_needed) {
    upload_screen();
    screen_changed = false;
    upload_needed = false;
    redraw_needed = true;
  }
  if (!redraw_needed) return;
  redraw_needed = false;
  const SDL_Rect target = picture_rect();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
}

void backend_pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) {
    switch (event.type) {
      case SDL_QUIT: backend_end_program();
      case SDL_KEYDOWN: take_key_down(event.key); continue;
      case SDL_TEXTINPUT: take_text(event.text.text); break;
      case SDL_MOUSEBUTTONDOWN: take_button_down(event.button); break;
      case SDL_WINDOWEVENT:
        take_window_event(event.window);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) continue;
        break;
      case SDL_RENDER_TARGETS_RESET:
        upload_needed = true;
        redraw_needed = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (renderer != nullptr) make_texture();
        break;
      default: break;
    }
    after_focus_gain = false;
  }
}

void backend_wait_for_event(int milliseconds) {
  if (window == nullptr) {
    SDL_Delay(static_cast<Uint32>(milliseconds));
    return;
  }
  // A null event leaves whatever arrives in SDL's queue for the next pump: nothing is lost.
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void backend_set_window_title(std::string_view title) {
  if (window == nullptr) return;
  // X takes a title only in the characters of the program's locale, and C's are ASCII: a title
  // beyond them is set under a UTF-8 locale (left as it was where there is none).
  const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return c > 0; });
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  if (!ascii) std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window, std::string(title).c_str());
  if (!ascii) std::setlocale(LC_CTYPE, locale.c_str());
}

void backend_end_program() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
  std::exit(0);
}

}  // namespace kerval
