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

#include "display.hpp"
#include "keyboard.hpp"
#include "pointer.hpp"
#include "screen.hpp"
#include "sdl_signals.hpp"
#include "sdl_video.hpp"
#include "window_backend.hpp"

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

// Full screen as the Alt+Enter presses so far ask for it, and as last handed to SDL. A press
// only flips the wish; the window follows once per pump, after the events that came with the
// press, so SDL's wait for the window manager never falls between them.
bool full_screen_wanted = true;
bool full_screen_shown = true;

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

// In full screen the pointer hides while it rests; a move shows it for this long.
constexpr Uint32 pointer_shown_milliseconds = 3000;

// When the shown pointer hides again; 0 while no such timer runs.
Uint32 pointer_hide_time = 0;

// Where the pointer was last reported, once it was: the first report (the window appearing
// under it) only says where it is, not that it moved.
bool pointer_known = false;
SDL_Point pointer_at{0, 0};

// A key held down while the window gains focus comes back, once auto-repeat runs, as a fresh
// key-down quickly followed by repeats; a key pressed after the focus gain is released, or
// repeats only after the much longer repeat delay. So the first key-down soon after a focus
// gain waits until its release, a repeat, another key or this much time tells which it is.
constexpr Uint32 held_key_repeat_milliseconds = 150;
constexpr Uint32 focus_gain_milliseconds = 1000;

// The time of the last focus gain while no key-down has followed it yet.
bool focus_just_gained = false;
Uint32 focus_gain_time = 0;

// The first key-down after a focus gain, while it waits to be told apart; its text, if any.
struct WaitingKey {
  bool waiting = false;
  SDL_KeyboardEvent down{};
  bool has_text = false;
  SDL_TextInputEvent text{};
};
WaitingKey first_key;

// The last key-down was a modifier's. Modifiers never auto-repeat, so a key-down marked as a
// repeat right after one is a new press: SDL's X11 driver takes a release followed at once by
// a press of the same key for auto-repeat and drops the release, which happens to quick
// presses (Alt+Enter twice) that queue up while the window switches mode.
bool modifier_just_pressed = false;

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

// Where the picture goes in an output of width x height, centred: at the largest whole scale
// that fits, or scaled down with its proportions where the output is smaller than the picture.
SDL_Rect picture_rect(int width, int height) {
  int shown_width = screen_width;
  int shown_height = screen_height;
  if (width >= screen_width && height >= screen_height) {
    const int scale = whole_scale(width, height);
    shown_width *= scale;
    shown_height *= scale;
  } else if (width * screen_height <= height * screen_width) {
    shown_width = width;
    shown_height = width * screen_height / screen_width;
  } else {
    shown_height = height;
    shown_width = height * screen_width / screen_height;
  }
  return {(width - shown_width) / 2, (height - shown_height) / 2, shown_width, shown_height};
}

// Where the picture stands in the renderer's output now.
SDL_Rect shown_picture_rect() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  return picture_rect(width, height);
}

// The leanest way to show the picture: SDL's software renderer drawing into the window's own
// framebuffer, with no GL driver loaded at all. Where the video driver has no framebuffer of its
// own (SDL's Wayland driver) or the framebuffer cannot take the screen's format (a 30-bit X
// screen), whichever renderer works there: GL through EGL or GLX. A renderer the user named
// through SDL_RENDER_DRIVER is taken as it comes.
SDL_Renderer* make_renderer() {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* lean = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return lean;
  }
  return SDL_CreateRenderer(window, -1, 0);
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

// Keeps the frame's sizes while windowed, when the window manager reports them.
void note_frame() {
  Frame frame;
  if (window == nullptr || full_screen_shown) return;
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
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

// The pointer at rest: hidden over the full-screen picture, shown over a window.
void rest_pointer() {
  pointer_hide_time = 0;
  SDL_ShowCursor(full_screen_shown ? SDL_DISABLE : SDL_ENABLE);
}

// A moved pointer shows; in full screen it hides again a few seconds after it stops.
void show_moved_pointer(const SDL_MouseMotionEvent& motion) {
  const bool moved = pointer_known && (motion.x != pointer_at.x || motion.y != pointer_at.y);
  pointer_known = true;
  pointer_at = {motion.x, motion.y};
  if (!moved) return;
  SDL_ShowCursor(SDL_ENABLE);
  if (full_screen_shown) pointer_hide_time = (SDL_GetTicks() + pointer_shown_milliseconds) | 1;
}

// A left click on the picture, handed on as the screen pixel under it; the black border round
// the picture is no pixel of it.
void take_button_down(const SDL_MouseButtonEvent& down) {
  if (down.button != SDL_BUTTON_LEFT || pointer_pressed == nullptr) return;
  const SDL_Rect picture = shown_picture_rect();
  const double ratio = pixel_ratio();
  const int x = static_cast<int>(std::floor(down.x * ratio)) - picture.x;
  const int y = static_cast<int>(std::floor(down.y * ratio)) - picture.y;
  if (x < 0 || y < 0 || x >= picture.w || y >= picture.h) return;
  pointer_pressed(x * screen_width / picture.w, y * screen_height / picture.h);
}

// Alt+Enter: desktop full screen to a window at the largest whole scale, and back.
void toggle_full_screen() { full_screen_wanted = !full_screen_wanted; }

// Hands SDL the mode the presses asked for, when it is not the one shown.
void follow_wanted_mode() {
  if (window == nullptr || full_screen_wanted == full_screen_shown) return;
  full_screen_shown = full_screen_wanted;
  if (full_screen_shown) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    const double ratio = pixel_ratio();
    SDL_SetWindowFullscreen(window, 0);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const SDL_Point size = windowed_size(display, ratio);
    SDL_SetWindowSize(window, size.x, size.y);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  rest_pointer();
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
void take_press(const SDL_KeyboardEvent& down, const SDL_TextInputEvent* text) {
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
  if (text != nullptr && is_single_character(text->text)) {
    push_key(text->text);
  } else if (!is_modifier(down.keysym.scancode)) {
    push_key(key_without_character(down.keysym.scancode));
  }
}

// The first key after a focus gain turned out to be pressed now: it is a key after all.
void take_first_key() {
  first_key.waiting = false;
  take_press(first_key.down, first_key.has_text ? &first_key.text : nullptr);
}

void take_key_down(const SDL_KeyboardEvent& down) {
  SDL_Event text{};
  const bool has_text = take_following_text(text);
  if (first_key.waiting) {
    const bool held_over = down.keysym.scancode == first_key.down.keysym.scancode &&
                           down.repeat != 0 &&
                           down.timestamp - first_key.down.timestamp < held_key_repeat_milliseconds;
    if (held_over) {
      first_key.waiting = false;
      return;
    }
    take_first_key();
  }
  const bool pressed_again = down.repeat != 0 && modifier_just_pressed;
  modifier_just_pressed = is_modifier(down.keysym.scancode);
  if (down.repeat != 0 && !pressed_again) return;
  if (focus_just_gained && !is_modifier(down.keysym.scancode)) {
    focus_just_gained = false;
    if (down.timestamp - focus_gain_time < focus_gain_milliseconds) {
      first_key = {true, down, has_text, text.text};
      return;
    }
  }
  take_press(down, has_text ? &text.text : nullptr);
}

void take_key_up(const SDL_KeyboardEvent& up) {
  if (first_key.waiting && up.keysym.scancode == first_key.down.keysym.scancode) take_first_key();
}

// Text that came without a key-down (an input method, say): each printable character a key.
void take_text(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= ' ' && *text < 127) push_key(std::string(1, *text));
  }
}

void take_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: window_end_program();
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focus_just_gained = true;
      focus_gain_time = event.timestamp;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      note_frame();
      redraw_needed = true;
      break;
    default: break;
  }
}

void take_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: window_end_program();
    case SDL_KEYDOWN: take_key_down(event.key); break;
    case SDL_KEYUP: take_key_up(event.key); break;
    case SDL_TEXTINPUT: take_text(event.text.text); break;
    case SDL_MOUSEMOTION: show_moved_pointer(event.motion); break;
    case SDL_MOUSEBUTTONDOWN: take_button_down(event.button); break;
    case SDL_WINDOWEVENT: take_window_event(event.window); break;
    case SDL_RENDER_TARGETS_RESET:
      upload_needed = true;
      redraw_needed = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      if (renderer != nullptr) make_texture();
      break;
    default: break;
  }
}

// Milliseconds until the next timer is due, 0 when one is due now, -1 when none runs: at rest
// none does.
int next_timer_milliseconds() {
  const Uint32 now = SDL_GetTicks();
  Sint64 soonest = -1;
  const auto consider = [&](Uint32 due) {
    const Sint64 left = std::max<Sint64>(0, static_cast<Sint32>(due - now));
    if (soonest < 0 || left < soonest) soonest = left;
  };
  if (pointer_hide_time != 0) consider(pointer_hide_time);
  if (first_key.waiting) consider(first_key.down.timestamp + held_key_repeat_milliseconds);
  return static_cast<int>(soonest);
}

void run_due_timers() {
  const Uint32 now = SDL_GetTicks();
  if (pointer_hide_time != 0 && SDL_TICKS_PASSED(now, pointer_hide_time)) rest_pointer();
  if (first_key.waiting &&
      SDL_TICKS_PASSED(now, first_key.down.timestamp + held_key_repeat_milliseconds))
    take_first_key();
}

}  // namespace

void window_open() {
  if (window != nullptr) return;
  // A puzzle may sit unsolved for a long time; the screen saver is the user's business.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  post_quit_on_end_signals();
  start_video();
  // On X11 the window starts as large as the desktop: where no window manager makes it full
  // screen, it then still covers the screen SDL draws it for. (On Wayland the compositor sizes
  // it, and a first size larger than the picture's leaves the picture off centre.)
  SDL_Rect size{0, 0, screen_width, screen_height};
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_GetDisplayBounds(0, &size);
  window = SDL_CreateWindow("Kerval generator", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            size.w, size.h,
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
  rest_pointer();
}

void window_present() {
  if (texture == nullptr) return;
  if (screen_changed || upload_needed) {
    upload_screen();
    screen_changed = false;
    upload_needed = false;
    redraw_needed = true;
  }
  if (!redraw_needed) return;
  redraw_needed = false;
  const SDL_Rect target = shown_picture_rect();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, &target);
  SDL_RenderPresent(renderer);
}

void window_pump_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) take_event(event);
  run_due_timers();
  follow_wanted_mode();
}

void window_wait_for_event() {
  if (window == nullptr) {
    // Nothing to wait on before the window is open; a caller polling that early still idles.
    SDL_Delay(16);
    return;
  }
  // The event that ends the wait is the oldest one waiting, so taking it here keeps the order.
  SDL_Event event;
  const int timeout = next_timer_milliseconds();
  const int woken = timeout < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout);
  if (woken == 1) take_event(event);
  run_due_timers();
}

void window_set_title(std::string_view title) {
  if (window == nullptr) return;
  // X takes a title only in the characters of the program's locale, and C's are ASCII: a title
  // beyond them is set under a UTF-8 locale (left as it was where there is none).
  const bool ascii = std::all_of(title.begin(), title.end(), [](char c) { return c > 0; });
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  if (!ascii) std::setlocale(LC_CTYPE, "C.UTF-8");
  SDL_SetWindowTitle(window, std::string(title).c_str());
  if (!ascii) std::setlocale(LC_CTYPE, locale.c_str());
}

void window_end_program() {
  // The window goes, which hands the display back (no mode was ever changed). SDL_Quit is left
  // out: it closes SDL's second X connection, over which SDL may just have sent the window a
  // wake-up message; where the server took that message after the window was gone, closing the
  // connection reports the error and Xlib's default handler ends the process with status 1
  // (seen with --window under load). The end of the process closes every connection.
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  std::exit(0);
}

}  // namespace kerval
