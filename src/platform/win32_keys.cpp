// The Win32 window's keys, taken from key-downs alone, as the SDL window takes them: the
// character a press types by the layout where it is a Latin letter or digit, else the US
// keyboard's key at its place (key_places.hpp, by scan code); Enter, Esc, Backspace and Tab,
// and the keys without a character, by the key itself. A held key counts once (a key-down
// marked as repeated is no press), and a key already down when the window gains the focus is
// no press. No character message is used, so no input method keeps a key.
#include "platform/win32_keys.hpp"

#include <windows.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <optional>
#include <string>

#include "platform/key_codes.hpp"
#include "platform/key_places.hpp"
#include "platform/keyboard.hpp"
#include "platform/win32_text.hpp"

namespace kerval {

namespace {

// Keys that stand for a character of their own.
struct ControlKey {
  WPARAM key;
  char character;
};

constexpr std::array<ControlKey, 4> control_keys = {{
    {VK_RETURN, '\r'},
    {VK_ESCAPE, '\x1b'},
    {VK_BACK, '\b'},
    {VK_TAB, '\t'},
}};

// Keys without a character, by their names in the one table of their codes (key_codes.hpp).
struct VirtualKeyCode {
  WPARAM key;
  std::uint8_t code;
};

// clang-format off
constexpr std::array<VirtualKeyCode, 22> virtual_key_codes = {{
    {VK_F1, extended_code("F1")},          {VK_F2, extended_code("F2")},
    {VK_F3, extended_code("F3")},          {VK_F4, extended_code("F4")},
    {VK_F5, extended_code("F5")},          {VK_F6, extended_code("F6")},
    {VK_F7, extended_code("F7")},          {VK_F8, extended_code("F8")},
    {VK_F9, extended_code("F9")},          {VK_F10, extended_code("F10")},
    {VK_F11, extended_code("F11")},        {VK_F12, extended_code("F12")},
    {VK_HOME, extended_code("Home")},      {VK_UP, extended_code("ArrowUp")},
    {VK_PRIOR, extended_code("PageUp")},   {VK_LEFT, extended_code("ArrowLeft")},
    {VK_RIGHT, extended_code("ArrowRight")}, {VK_END, extended_code("End")},
    {VK_DOWN, extended_code("ArrowDown")}, {VK_NEXT, extended_code("PageDown")},
    {VK_INSERT, extended_code("Insert")},  {VK_DELETE, extended_code("Delete")},
}};
// clang-format on

// The keypad's characters: its digits while Num Lock is on (Windows then names them so), its
// signs always.
struct KeypadKey {
  WPARAM key;
  char character;
};

constexpr std::array<KeypadKey, 15> keypad_keys = {{
    {VK_NUMPAD1, '1'},
    {VK_NUMPAD2, '2'},
    {VK_NUMPAD3, '3'},
    {VK_NUMPAD4, '4'},
    {VK_NUMPAD5, '5'},
    {VK_NUMPAD6, '6'},
    {VK_NUMPAD7, '7'},
    {VK_NUMPAD8, '8'},
    {VK_NUMPAD9, '9'},
    {VK_NUMPAD0, '0'},
    {VK_DECIMAL, '.'},
    {VK_DIVIDE, '/'},
    {VK_MULTIPLY, '*'},
    {VK_SUBTRACT, '-'},
    {VK_ADD, '+'},
}};

// Keys that only change other keys, and the input method's stand-in: no press of their own.
constexpr std::array<WPARAM, 15> modifier_keys = {{
    VK_SHIFT,
    VK_CONTROL,
    VK_MENU,
    VK_LSHIFT,
    VK_RSHIFT,
    VK_LCONTROL,
    VK_RCONTROL,
    VK_LMENU,
    VK_RMENU,
    VK_LWIN,
    VK_RWIN,
    VK_CAPITAL,
    VK_NUMLOCK,
    VK_SCROLL,
    VK_PROCESSKEY,
}};

// The keys that were down when the window last gained the focus and are not let go yet.
std::bitset<256> held_at_focus;

bool is_modifier(WPARAM key) {
  return std::find(modifier_keys.begin(), modifier_keys.end(), key) != modifier_keys.end();
}

bool is_repeat(LPARAM lparam) { return (lparam & (1 << 30)) != 0; }
bool alt_down(LPARAM lparam) { return (lparam & (1 << 29)) != 0; }
bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The key's place on the main block, where it has one (a key of the keypad or the arrows,
// extended, has none there).
const KeyPlace* place_of(LPARAM lparam) {
  if ((lparam & (1 << 24)) != 0) return nullptr;
  return key_place_of_scan_code(static_cast<std::uint16_t>((lparam >> 16) & 0xFF));
}

// The character the layout puts on the key, unshifted, as UTF-8; empty for a key that has none
// or a dead key's.
std::string layout_character(WPARAM key) {
  const UINT mapped = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_CHAR);
  if (mapped == 0 || (mapped & 0x80000000u) != 0) return {};
  wchar_t character = static_cast<wchar_t>(mapped & 0xFFFF);
  // Windows names a letter key by its capital.
  if (character >= L'A' && character <= L'Z')
    character = static_cast<wchar_t>(character - L'A' + L'a');
  if (character < L' ' || character == 0x7F) return {};
  return narrow_text(std::wstring_view(&character, 1));
}

// The character a press types: by the layout where it gives a Latin letter or digit, else by
// the key's place on a US keyboard. Where the layout's key is the US keyboard's, Shift and Caps
// Lock make of it what a US keyboard types.
std::optional<char> typed_character(WPARAM key, LPARAM lparam) {
  for (const KeypadKey& keypad : keypad_keys)
    if (keypad.key == key) return keypad.character;
  const KeyPlace* place = place_of(lparam);
  std::string character = layout_character(key);
  const bool shift = down(VK_SHIFT);
  if (place != nullptr && character.size() == 1 && character[0] == place->plain) {
    const bool letter = place->plain >= 'a' && place->plain <= 'z';
    const bool caps = letter && (GetKeyState(VK_CAPITAL) & 1) != 0;
    // Control with a letter types a control character, which no prompt takes.
    if (letter && down(VK_CONTROL)) return std::nullopt;
    if (shift != caps) character[0] = place->shifted;
  }
  return key_by_place(character, place, shift);
}

// A key without a character: 0 and its extended code; else, as the SDL window gives it, its
// USB usage where the key has a place on the main block, its scan code where it has none.
std::string key_without_character(WPARAM key, LPARAM lparam) {
  auto code = static_cast<std::uint8_t>((lparam >> 16) & 0xFF);
  if (const KeyPlace* place = place_of(lparam)) code = static_cast<std::uint8_t>(place->usage);
  for (const VirtualKeyCode& named : virtual_key_codes) {
    if (named.key == key) code = named.code;
  }
  return std::string{'\0', static_cast<char>(code)};
}

bool take_key_down(WPARAM key, LPARAM lparam, bool system) {
  if (system && key == VK_F4 && alt_down(lparam)) return false;
  if (is_repeat(lparam) || key >= held_at_focus.size() || held_at_focus[key]) return true;
  if (key == VK_RETURN && alt_down(lparam)) {
    if (alt_enter_pressed != nullptr) alt_enter_pressed();
    return true;
  }
  // The desktop's copy: the C key by its letter, or by its place where the letter is no Latin
  // one.
  const std::string layout = layout_character(key);
  const KeyPlace* place = place_of(lparam);
  const bool c_key = layout == "c" || ((layout.size() != 1 || layout[0] < 'a' || layout[0] > 'z') &&
                                       place != nullptr && place->plain == 'c');
  if (c_key && down(VK_CONTROL)) {
    if (copy_key_pressed != nullptr) copy_key_pressed();
    return true;
  }
  for (const ControlKey& control : control_keys) {
    if (control.key == key) {
      push_key(std::string(1, control.character));
      return true;
    }
  }
  if (const std::optional<char> typed = typed_character(key, lparam)) {
    push_key(std::string(1, *typed));
  } else if (!is_modifier(key)) {
    push_key(key_without_character(key, lparam));
  }
  return true;
}

}  // namespace

bool take_key_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  switch (message) {
    case WM_KEYDOWN: return take_key_down(wparam, lparam, false);
    case WM_SYSKEYDOWN: return take_key_down(wparam, lparam, true);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wparam < held_at_focus.size()) held_at_focus.reset(wparam);
      return false;
    // Characters come from the key-downs; one that an input method sends is no key.
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR: return true;
    default: return false;
  }
}

void note_key_focus_gain() {
  held_at_focus.reset();
  for (int key = 1; key < 255; ++key) {
    if (!is_modifier(static_cast<WPARAM>(key)) && (GetAsyncKeyState(key) & 0x8000) != 0)
      held_at_focus.set(static_cast<std::size_t>(key));
  }
}

}  // namespace kerval
