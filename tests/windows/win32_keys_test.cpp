// The Win32 window's keys: each key-down, with Shift, Control and Caps Lock as the thread's key
// state has them, gives the queue entry the SDL window gives for the same key.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "platform/keyboard.hpp"
#include "platform/win32_keys.hpp"
#include "queued_keys.hpp"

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

struct Press {
  const char* what;
  unsigned message;
  WPARAM key;
  LPARAM flags;
  bool shift, control, caps;
  std::vector<std::string> expected;
};

class Win32KeysTest : public ::testing::Test {
 protected:
  void SetUp() override { clear_key_queue(); }
  void TearDown() override { hold_modifiers(false, false, false); }
};

// The US layout, as the tests' wine prefix has it.
TEST_F(Win32KeysTest, EachPressIsOneEntry) {
  const std::string none;
  const std::vector<Press> presses = {
      {"a letter", WM_KEYDOWN, 'A', key_flags(0x1E), false, false, false, {"a"}},
      {"Shift and a letter", WM_KEYDOWN, 'A', key_flags(0x1E), true, false, false, {"A"}},
      {"Caps Lock and a letter", WM_KEYDOWN, 'A', key_flags(0x1E), false, false, true, {"A"}},
      {"Shift and a digit: the US keyboard's sign",
       WM_KEYDOWN,
       '1',
       key_flags(0x02),
       true,
       false,
       false,
       {"!"}},
      {"Enter", WM_KEYDOWN, VK_RETURN, key_flags(0x1C), false, false, false, {"\r"}},
      {"the keypad's Enter",
       WM_KEYDOWN,
       VK_RETURN,
       key_flags(0x1C, false, false, true),
       false,
       false,
       false,
       {"\r"}},
      {"Esc", WM_KEYDOWN, VK_ESCAPE, key_flags(0x01), false, false, false, {"\x1b"}},
      {"Backspace", WM_KEYDOWN, VK_BACK, key_flags(0x0E), false, false, false, {"\b"}},
      {"Tab", WM_KEYDOWN, VK_TAB, key_flags(0x0F), false, false, false, {"\t"}},
      {"a keypad digit", WM_KEYDOWN, VK_NUMPAD7, key_flags(0x47), false, false, false, {"7"}},
      {"F1: 0 and its extended code",
       WM_KEYDOWN,
       VK_F1,
       key_flags(0x3B),
       false,
       false,
       false,
       {std::string("\0;", 2)}},
      {"F10 comes as a system key",
       WM_SYSKEYDOWN,
       VK_F10,
       key_flags(0x44),
       false,
       false,
       false,
       {std::string("\0D", 2)}},
      {"the up arrow",
       WM_KEYDOWN,
       VK_UP,
       key_flags(0x48, false, false, true),
       false,
       false,
       false,
       {std::string("\0H", 2)}},
      {"Ctrl and a letter: 0 and the letter's USB usage, as SDL's scancode",
       WM_KEYDOWN,
       'A',
       key_flags(0x1E),
       false,
       true,
       false,
       {std::string("\0\x04", 2)}},
      {"a held key's repeat: nothing",
       WM_KEYDOWN,
       'A',
       key_flags(0x1E, false, true),
       false,
       false,
       false,
       {}},
      {"Shift alone: nothing", WM_KEYDOWN, VK_SHIFT, key_flags(0x2A), true, false, false, {}},
      {"Alt and a letter: the letter",
       WM_SYSKEYDOWN,
       'X',
       key_flags(0x2D, true),
       false,
       false,
       false,
       {"x"}},
  };
  for (const Press& press : presses) {
    hold_modifiers(press.shift, press.control, press.caps);
    EXPECT_TRUE(take_key_message(press.message, press.key, press.flags)) << press.what;
    EXPECT_EQ(queued_keys(), press.expected) << press.what;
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
