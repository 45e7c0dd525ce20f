// Keys by their place: the character a key gives at its place on a US keyboard, found from the
// key's place as the window (USB HID usage, which SDL's scancodes are), the page
// (KeyboardEvent.code) and Windows (scan code set 1) name it.
//
// A key gives the character of its layout where that is a Latin letter or digit, or what a US
// keyboard gives there; any other character (AZERTY's "&" on the 1 key, a Thai, Cyrillic or
// Greek letter) or none (an input method's key) is taken as the key at that place on a US
// keyboard. So every layout plays by the keys' places, and a US keyboard as it always did.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kerval {

// One key of the main block that types a character on a US keyboard.
struct KeyPlace {
  std::uint16_t usage;      // USB HID keyboard usage (SDL_Scancode)
  std::uint16_t scan_code;  // PC scan code set 1, as Windows gives it
  std::string_view code;    // KeyboardEvent.code
  char plain;               // the US keyboard's character, unshifted
  char shifted;             // and with Shift
};

// clang-format off
inline constexpr auto key_places = std::to_array<KeyPlace>({
    {0x04, 0x1E, "KeyA", 'a', 'A'}, {0x05, 0x30, "KeyB", 'b', 'B'}, {0x06, 0x2E, "KeyC", 'c', 'C'},
    {0x07, 0x20, "KeyD", 'd', 'D'}, {0x08, 0x12, "KeyE", 'e', 'E'}, {0x09, 0x21, "KeyF", 'f', 'F'},
    {0x0A, 0x22, "KeyG", 'g', 'G'}, {0x0B, 0x23, "KeyH", 'h', 'H'}, {0x0C, 0x17, "KeyI", 'i', 'I'},
    {0x0D, 0x24, "KeyJ", 'j', 'J'}, {0x0E, 0x25, "KeyK", 'k', 'K'}, {0x0F, 0x26, "KeyL", 'l', 'L'},
    {0x10, 0x32, "KeyM", 'm', 'M'}, {0x11, 0x31, "KeyN", 'n', 'N'}, {0x12, 0x18, "KeyO", 'o', 'O'},
    {0x13, 0x19, "KeyP", 'p', 'P'}, {0x14, 0x10, "KeyQ", 'q', 'Q'}, {0x15, 0x13, "KeyR", 'r', 'R'},
    {0x16, 0x1F, "KeyS", 's', 'S'}, {0x17, 0x14, "KeyT", 't', 'T'}, {0x18, 0x16, "KeyU", 'u', 'U'},
    {0x19, 0x2F, "KeyV", 'v', 'V'}, {0x1A, 0x11, "KeyW", 'w', 'W'}, {0x1B, 0x2D, "KeyX", 'x', 'X'},
    {0x1C, 0x15, "KeyY", 'y', 'Y'}, {0x1D, 0x2C, "KeyZ", 'z', 'Z'},
    {0x1E, 0x02, "Digit1", '1', '!'}, {0x1F, 0x03, "Digit2", '2', '@'},
    {0x20, 0x04, "Digit3", '3', '#'}, {0x21, 0x05, "Digit4", '4', '$'},
    {0x22, 0x06, "Digit5", '5', '%'}, {0x23, 0x07, "Digit6", '6', '^'},
    {0x24, 0x08, "Digit7", '7', '&'}, {0x25, 0x09, "Digit8", '8', '*'},
    {0x26, 0x0A, "Digit9", '9', '('}, {0x27, 0x0B, "Digit0", '0', ')'},
    {0x2C, 0x39, "Space", ' ', ' '},
    {0x2D, 0x0C, "Minus", '-', '_'},        {0x2E, 0x0D, "Equal", '=', '+'},
    {0x2F, 0x1A, "BracketLeft", '[', '{'},  {0x30, 0x1B, "BracketRight", ']', '}'},
    {0x31, 0x2B, "Backslash", '\\', '|'},   {0x33, 0x27, "Semicolon", ';', ':'},
    {0x34, 0x28, "Quote", '\'', '"'},       {0x35, 0x29, "Backquote", '`', '~'},
    {0x36, 0x33, "Comma", ',', '<'},        {0x37, 0x34, "Period", '.', '>'},
    {0x38, 0x35, "Slash", '/', '?'},
});
// clang-format on

// The key at a place, by each way of naming it; none for a place outside the table.
const KeyPlace* key_place_of_usage(std::uint16_t usage);
const KeyPlace* key_place_of_scan_code(std::uint16_t scan_code);
const KeyPlace* key_place_of_code(std::string_view code);

// What a key press is taken as: the character of the layout (UTF-8, empty when the key gave
// none) where it is a Latin letter or digit or a character the US keyboard gives at this place;
// else the US keyboard's character there (its letter or digit, Shift or not; a sign shifted
// when Shift is held); else nothing.
std::optional<char> key_by_place(std::string_view character, const KeyPlace* place, bool shift);

}  // namespace kerval
