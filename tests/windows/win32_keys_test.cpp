// The Win32 window's keys: each key-down, with Shift, Control and Caps Lock as the thread's key
// state has them, gives the queue entry the SDL window gives for the same key.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.hpp"
#include "platform/win32_keys.hpp"
#include "queued_keys.hpp"
#include "window_keys.hpp"

namespace kerval {
namespace {

// A key message's lParam: its scan code, whether it is an extended key, whether Alt was down
// and whether the key was down already.
LPARAM key_flags(unsigned scan, bool alt = false, bool repeat = false, bool extended = false) {
  return static_cast<LPARAM>((scan << 16) | (extended ? 1u << 24 : 0) | (alt ? 1u << 29 : 0) |
                             (repeat ? 1u << 30 : 0) | 1);
}

// The modifiers down (or on, for Caps Lock), as GetKeyState reads them for the next message.
void hold_modifiers(bool shift, bool control, bool caps) {
  std::array<BYTE, 256> state{};
  if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
  if (control) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
  if (caps) state[VK_CAPITAL] = 0x01;
  SetKeyboardState(state.data());
}

// A key-down message, with the modifiers held as GetKeyState reads them.
struct Press {
  unsigned message;
  WPARAM key;
  LPARAM flags;
  bool shift = false, control = false, caps = false;
};

class Win32KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_key_queue(); }
  void TearDown() override { hold_modifiers(false, false, false); }

  static std::vector<std::string> entries_of(const Press& press) {
    hold_modifiers(press.shift, press.control, press.caps);
    EXPECT_TRUE(take_key_message(press.message, press.key, press.flags));
    return queued_keys();
  }
};

// The US layout, as the tests' wine prefix has it.
TEST_F(Win32KeysTest, EveryKeyGivesWhatEveryWindowGives) {
  const std::map<std::string_view, Press> presses = {
      {"a letter", {WM_KEYDOWN, 'A', key_flags(0x1E)}},
      {"Shift and a letter", {WM_KEYDOWN, 'A', key_flags(0x1E), true}},
      {"Caps Lock and a letter", {WM_KEYDOWN, 'A', key_flags(0x1E), false, false, true}},
      {"Shift and a digit: the US keyboard's sign", {WM_KEYDOWN, '1', key_flags(0x02), true}},
      {"a keypad digit", {WM_KEYDOWN, VK_NUMPAD7, key_flags(0x47)}},
      {"Enter", {WM_KEYDOWN, VK_RETURN, key_flags(0x1C)}},
      {"the keypad's Enter", {WM_KEYDOWN, VK_RETURN, key_flags(0x1C, false, false, true)}},
      {"Esc", {WM_KEYDOWN, VK_ESCAPE, key_flags(0x01)}},
      {"Backspace", {WM_KEYDOWN, VK_BACK, key_flags(0x0E)}},
      {"Tab", {WM_KEYDOWN, VK_TAB, key_flags(0x0F)}},
      {"F1", {WM_KEYDOWN, VK_F1, key_flags(0x3B)}},
      {"the up arrow", {WM_KEYDOWN, VK_UP, key_flags(0x48, false, false, true)}},
      {"Ctrl and a letter", {WM_KEYDOWN, 'A', key_flags(0x1E), false, true}},
      {"Shift alone", {WM_KEYDOWN, VK_SHIFT, key_flags(0x2A), true}},
  };
  for (const WindowKeyCase& c : window_key_cases) {
    const auto press = presses.find(c.what);
    SCOPED_TRACE(c.what);
    ASSERT_NE(press, presses.end()) << "no press for it";
    EXPECT_EQ(entries_of(press->second), c.entries);
  }
}

// What only the Windows window meets: keys that come as system keys, and repeats.
TEST_F(Win32KeysTest, SystemKeysAndRepeats) {
  struct Case {
    const char* what;
    Press press;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"F10 comes as a system key",
       {WM_SYSKEYDOWN, VK_F10, key_flags(0x44)},
       {std::string("\0D", 2)}},
      {"a held key's repeat: nothing", {WM_KEYDOWN, 'A', key_flags(0x1E, false, true)}, {}},
      {"Alt and a letter: the letter", {WM_SYSKEYDOWN, 'X', key_flags(0x2D, true)}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(entries_of(c.press), c.entries);
  }
}

TEST_F(Win32KeysTest, AltEnterSwitchesTheModeAndCtrlCCopiesAndNeitherIsAKey) {
  static int switches = 0;
  static int copies = 0;
  alt_enter_pressed = [] { ++switches; };
  copy_key_pressed = [] { ++copies; };
  EXPECT_TRUE(take_key_message(WM_SYSKEYDOWN, VK_RETURN, key_flags(0x1C, true)));
  EXPECT_TRUE(take_key_message(WM_SYSKEYDOWN, VK_RETURN, key_flags(0x1C, true, true)));
  hold_modifiers(false, true, false);
  EXPECT_TRUE(take_key_message(WM_KEYDOWN, 'C', key_flags(0x2E)));
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(queued_keys().empty());
  alt_enter_pressed = nullptr;
  copy_key_pressed = nullptr;
}

TEST_F(Win32KeysTest, WhatIsNotAKeyGoesElsewhereOrNowhere) {
  // Alt+F4 closes the window through the default handling; releases are no presses; a
  // character an input method sends is no key.
  EXPECT_FALSE(take_key_message(WM_SYSKEYDOWN, VK_F4, key_flags(0x3E, true)));
  EXPECT_FALSE(take_key_message(WM_KEYUP, 'A', key_flags(0x1E)));
  EXPECT_TRUE(take_key_message(WM_CHAR, L'7', key_flags(0)));
  EXPECT_TRUE(queued_keys().empty());
}

}  // namespace
}  // namespace kerval
