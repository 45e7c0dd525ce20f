// The keys every window gives alike, the SDL window's and the Windows one's, as one table of
// cases that each window's test presses its own way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kerval {

// A key as a player presses it on a US keyboard, and the entries it puts in the key queue: its
// character; 0 and the PC keyboard's extended code for a key of no character (F1 is 59, the up
// arrow 72); 0 and the letter's USB usage for Ctrl and a letter (A is 4); none for a modifier.
struct WindowKeyCase {
  std::string_view what;
  std::vector<std::string> entries;
};

inline const std::vector<WindowKeyCase> window_key_cases = {
    {"a letter", {"a"}},
    {"Shift and a letter", {"A"}},
    {"Caps Lock and a letter", {"A"}},
    {"Shift and a digit: the US keyboard's sign", {"!"}},
    {"a keypad digit", {"7"}},
    {"Enter", {"\r"}},
    {"the keypad's Enter", {"\r"}},
    {"Esc", {"\x1b"}},
    {"Backspace", {"\b"}},
    {"Tab", {"\t"}},
    {"F1", {std::string("\0;", 2)}},
    {"the up arrow", {std::string("\0H", 2)}},
    {"Ctrl and a letter", {std::string("\0\x04", 2)}},
    {"Shift alone", {}},
};

}  // namespace kerval
