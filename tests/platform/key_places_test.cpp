// Keys by their place: the US keyboard's places as the USB HID usage tables (keyboard page),
// the UI Events KeyboardEvent code values and PC scan code set 1 name them, and what layouts
// other than the US one type there.
#include "platform/key_places.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace kerval {
namespace {

TEST(KeyPlacesTest, PlacesNamedAsThePublishedTablesNameThem) {
  struct Case {
    std::uint16_t usage, scan_code;
    std::string code;
    char plain, shifted;
  };
  const std::vector<Case> cases = {
      {0x04, 0x1E, "KeyA", 'a', 'A'},      {0x14, 0x10, "KeyQ", 'q', 'Q'},
      {0x1A, 0x11, "KeyW", 'w', 'W'},      {0x1D, 0x2C, "KeyZ", 'z', 'Z'},
      {0x10, 0x32, "KeyM", 'm', 'M'},      {0x0C, 0x17, "KeyI", 'i', 'I'},
      {0x1E, 0x02, "Digit1", '1', '!'},    {0x26, 0x0A, "Digit9", '9', '('},
      {0x27, 0x0B, "Digit0", '0', ')'},    {0x33, 0x27, "Semicolon", ';', ':'},
      {0x35, 0x29, "Backquote", '`', '~'}, {0x38, 0x35, "Slash", '/', '?'},
  };
  for (const Case& c : cases) {
    for (const KeyPlace* place : {key_place_of_usage(c.usage), key_place_of_scan_code(c.scan_code),
                                  key_place_of_code(c.code)}) {
      ASSERT_NE(place, nullptr) << c.code;
      EXPECT_EQ(place->plain, c.plain) << c.code;
      EXPECT_EQ(place->shifted, c.shifted) << c.code;
    }
  }
  EXPECT_EQ(key_place_of_usage(0x28), nullptr);  // Enter: no character place
  EXPECT_EQ(key_place_of_code("Numpad1"), nullptr);
  // Each usage, scan code and code names one place; every letter and digit has one.
  std::set<std::uint16_t> usages, scan_codes;
  std::set<std::string_view> codes;
  std::set<char> characters;
  for (const KeyPlace& place : key_places) {
    EXPECT_TRUE(usages.insert(place.usage).second) << place.code;
    EXPECT_TRUE(scan_codes.insert(place.scan_code).second) << place.code;
    EXPECT_TRUE(codes.insert(place.code).second) << place.code;
    characters.insert(place.plain);
  }
  for (const char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
    EXPECT_TRUE(characters.contains(c)) << c;
}

TEST(KeyPlacesTest, LayoutsPlayByThePlacesOfTheirKeys) {
  struct Case {
    const char* layout;
    std::string code;
    std::string character;  // what the layout types there, UTF-8
    bool shift;
    std::optional<char> taken;
  };
  const std::vector<Case> cases = {
      // The US keyboard types as it always did, Shift included.
      {"us", "KeyA", "a", false, 'a'},
      {"us", "KeyA", "A", true, 'A'},
      {"us", "Digit1", "1", false, '1'},
      {"us", "Digit1", "!", true, '!'},
      {"us", "Space", " ", false, ' '},
      {"us", "Slash", "?", true, '?'},
      // AZERTY: its letters where they are, its top row's signs as the digits of their place.
      {"fr", "KeyQ", "a", false, 'a'},
      {"fr", "KeyA", "q", false, 'q'},
      {"fr", "Digit1", "&", false, '1'},
      {"fr", "Digit2", "\u00e9", false, '2'},
      {"fr", "Digit7", "\u00e8", false, '7'},
      {"fr", "Digit0", "\u00e0", false, '0'},
      {"fr", "Digit1", "1", true, '1'},
      {"fr", "Digit1", "&", true, '1'},  // the window sees the unshifted sign
      // Thai, Russian and Greek letters: the Latin letter of their place.
      {"th", "KeyA", "\u0e1f", false, 'a'},
      {"th", "KeyA", "\u0e24", true, 'a'},
      {"th", "Digit1", "\u0e45", false, '1'},
      {"th", "Digit4", "\u0e20", false, '4'},
      {"ru", "KeyF", "\u0430", false, 'f'},
      {"ru", "KeyI", "\u0448", false, 'i'},
      {"gr", "KeyQ", ";", false, 'q'},
      {"gr", "KeyW", "\u03c2", false, 'w'},
      {"gr", "KeyH", "\u03b7", false, 'h'},
      // A key that typed nothing (an input method's) is taken by its place; outside the table,
      // nothing but a plain ASCII character.
      {"ime", "KeyB", "", false, 'b'},
      {"ime", "Digit3", "", false, '3'},
      {"any", "Enter", "", false, std::nullopt},
      {"any", "Numpad1", "1", false, '1'},
      {"any", "IntlBackslash", "\u00e9", false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_by_place(c.character, key_place_of_code(c.code), c.shift), c.taken)
        << c.layout << " " << c.code << " " << c.character;
}

}  // namespace
}  // namespace kerval
