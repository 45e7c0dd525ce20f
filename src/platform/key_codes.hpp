// The keys without a character and the second byte each sends after its 0 byte: one table for
// the window (by USB usage, which is SDL's scancode), the terminal and the page (by the
// browser's code name, handed to the page by web_exports.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kerval {

struct ExtendedKey {
  std::string_view web_code;  // KeyboardEvent.code
  std::uint8_t usage;         // the USB HID usage on the keyboard page
  std::uint8_t code;          // the PC keyboard's extended code
};

// clang-format off
inline constexpr std::array<ExtendedKey, 22> extended_keys = {{
    {"F1", 58, 59},   {"F2", 59, 60},   {"F3", 60, 61},   {"F4", 61, 62},
    {"F5", 62, 63},   {"F6", 63, 64},   {"F7", 64, 65},   {"F8", 65, 66},
    {"F9", 66, 67},   {"F10", 67, 68},  {"F11", 68, 133}, {"F12", 69, 134},
    {"Home", 74, 71}, {"ArrowUp", 82, 72}, {"PageUp", 75, 73}, {"ArrowLeft", 80, 75},
    {"ArrowRight", 79, 77}, {"End", 77, 79}, {"ArrowDown", 81, 80}, {"PageDown", 78, 81},
    {"Insert", 73, 82}, {"Delete", 76, 83},
}};
// clang-format on

// The extended code of the key named by its browser code; a name outside the table does not
// compile where the call is constant.
consteval std::uint8_t extended_code(std::string_view web_code) {
  for (const ExtendedKey& key : extended_keys)
    if (key.web_code == web_code) return key.code;
  throw "no such key";
}

}  // namespace kerval
