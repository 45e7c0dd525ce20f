// The SDL window's keys: SDL's key-down and text events turned into one queue entry per press.
#include "platform/sdl_keys.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/key_codes.hpp"
#include "platform/key_places.hpp"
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

// The first key-down after a focus gain, while it waits to be told apart.
struct WaitingKey {
  bool waiting = false;
  SDL_KeyboardEvent down{};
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
  // The PC keyboard's extended code where the key has one, otherwise the low byte of SDL's
  // scancode, which is the key's USB usage.
  std::uint8_t code = static_cast<std::uint8_t>(scancode & 0xFF);
  for (const ExtendedKey& key : extended_keys) {
    if (key.usage == scancode) code = key.code;
  }
  return std::string{'\0', static_cast<char>(code)};
}

// The keypad's characters: its digits while Num Lock is on, its signs always.
struct KeypadKey {
  SDL_Scancode scancode;
  char character;
  bool needs_num_lock;
};

constexpr std::array<KeypadKey, 15> keypad_keys = {{
    {SDL_SCANCODE_KP_1, '1', true},
    {SDL_SCANCODE_KP_2, '2', true},
    {SDL_SCANCODE_KP_3, '3', true},
    {SDL_SCANCODE_KP_4, '4', true},
    {SDL_SCANCODE_KP_5, '5', true},
    {SDL_SCANCODE_KP_6, '6', true},
    {SDL_SCANCODE_KP_7, '7', true},
    {SDL_SCANCODE_KP_8, '8', true},
    {SDL_SCANCODE_KP_9, '9', true},
    {SDL_SCANCODE_KP_0, '0', true},
    {SDL_SCANCODE_KP_PERIOD, '.', true},
    {SDL_SCANCODE_KP_DIVIDE, '/', false},
    {SDL_SCANCODE_KP_MULTIPLY, '*', false},
    {SDL_SCANCODE_KP_MINUS, '-', false},
    {SDL_SCANCODE_KP_PLUS, '+', false},
}};

// The character the layout puts on the key, as UTF-8; empty for a key that has none. SDL's
// key code of a character key is its Unicode code point, unshifted.
std::string layout_character(SDL_Keycode key) {
  if ((key & SDLK_SCANCODE_MASK) != 0 || key < ' ' || key == 0x7F || key > 0x10FFFF) return {};
  const auto point = static_cast<std::uint32_t>(key);
  std::string text;
  if (point < 0x80) {
    text += static_cast<char>(point);
  } else if (point < 0x800) {
    text += static_cast<char>(0xC0 | point >> 6);
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    text += static_cast<char>(0xE0 | point >> 12);
    text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | point >> 18);
    text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  }
  return text;
}

// The character a press types: by the layout where it gives a Latin letter or digit, else by
// the key's place on a US keyboard (key_by_place). Where the layout's key is the US keyboard's,
// Shift and Caps Lock make of it what a US keyboard types.
std::optional<char> typed_character(const SDL_Keysym& keysym) {
  for (const KeypadKey& key : keypad_keys)
    if (key.scancode == keysym.scancode)
      return key.needs_num_lock && (keysym.mod & KMOD_NUM) == 0 ? std::nullopt
                                                                : std::optional(key.character);
  const KeyPlace* place = key_place_of_usage(static_cast<std::uint16_t>(keysym.scancode));
  std::string character = layout_character(keysym.sym);
  const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
  if (place != nullptr && character.size() == 1 && character[0] == place->plain) {
    const bool letter = place->plain >= 'a' && place->plain <= 'z';
    const bool caps = letter && (keysym.mod & KMOD_CAPS) != 0;
    // Control with a letter types a control character, which no prompt takes.
    if (letter && (keysym.mod & KMOD_CTRL) != 0) return std::nullopt;
    if (shift != caps) character[0] = place->shifted;
  }
  return key_by_place(character, place, shift);
}

// One key press, one queue entry: the character it types, else what the key itself means.
void take_press(const SDL_KeyboardEvent& down) {
  const SDL_Keycode key = down.keysym.sym;
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (down.keysym.mod & KMOD_ALT) != 0) {
    toggle_full_screen();
    return;
  }
  // The desktop's copy: the C key by its letter, or by its place where the letter is no Latin one.
  const bool c_key =
      key == SDLK_c || ((key < SDLK_a || key > SDLK_z) && down.keysym.scancode == SDL_SCANCODE_C);
  if (c_key && (down.keysym.mod & KMOD_CTRL) != 0) {
    if (copy_key_pressed != nullptr) copy_key_pressed();
    return;
  }
  for (const ControlKey& control : control_keys) {
    if (control.key == key) {
      push_key(std::string(1, control.character));
      return;
    }
  }
  if (const std::optional<char> typed = typed_character(down.keysym)) {
    push_key(std::string(1, *typed));
  } else if (!is_modifier(down.keysym.scancode)) {
    push_key(key_without_character(down.keysym.scancode));
  }
}

// The first key after a focus gain turned out to be pressed now: it is a key after all.
void take_first_key() {
  first_key.waiting = false;
  take_press(first_key.down);
}

}  // namespace

void take_key_down(const SDL_KeyboardEvent& down) {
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
      first_key = {true, down};
      return;
    }
  }
  take_press(down);
}

void take_key_up(const SDL_KeyboardEvent& up) {
  if (first_key.waiting && up.keysym.scancode == first_key.down.keysym.scancode) take_first_key();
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
