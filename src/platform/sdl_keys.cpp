// The SDL window's keys: SDL's key-down and text events turned into one queue entry per press.
#include "platform/sdl_keys.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/keyboard.hpp"
#include "platform/sdl_window.hpp"

namespace kerval {

namespace {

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

}  // namespace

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

void take_text(const char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= ' ' && *text < 127) push_key(std::string(1, *text));
  }
}

void note_focus_gain(std::uint32_t timestamp) {
  focus_just_gained = true;
  focus_gain_time = timestamp;
}

std::optional<std::uint32_t> waiting_key_due() {
  if (!first_key.waiting) return std::nullopt;
  return first_key.down.timestamp + held_key_repeat_milliseconds;
}

void take_waiting_key_if_due(std::uint32_t now) {
  if (first_key.waiting &&
      SDL_TICKS_PASSED(now, first_key.down.timestamp + held_key_repeat_milliseconds))
    take_first_key();
}

}  // namespace kerval
