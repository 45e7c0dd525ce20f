// How the SDL window turns keyboard events into queued keys: events go in through SDL's own
// queue, as the video driver would post them, and come out of poll_key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.hpp"
#include "platform/keyboard.hpp"
#include "window_keys.hpp"

namespace kerval {
namespace {

using Keys = std::vector<std::string>;

// A key press as SDL reports it; the text, when given, is text input posted right behind, which
// the window never asks for (an input method would take the keys it composes with).
struct Press {
  SDL_Keycode key;
  SDL_Scancode scancode;
  Uint16 modifiers = KMOD_NONE;
  const char* text = nullptr;
  bool repeat = false;
};

void post_key(Uint32 type, const Press& press) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = press.repeat ? 1 : 0;
  event.key.keysym.sym = press.key;
  event.key.keysym.scancode = press.scancode;
  event.key.keysym.mod = press.modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void post_text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, text, sizeof event.text.text - 1);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void post_press(const Press& press) {
  post_key(SDL_KEYDOWN, press);
  if (press.text != nullptr) post_text(press.text);
}

void post_release(const Press& press) { post_key(SDL_KEYUP, press); }

void post_window_event(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Everything the events so far put into the key queue, oldest first.
Keys queued_keys() {
  Keys keys;
  backend_pump_events();
  while (key_queue.count > 0) keys.push_back(poll_key());
  return keys;
}

std::string key_code(int code) { return std::string{'\0', static_cast<char>(code)}; }

class SdlKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // No display needed: SDL's dummy video driver has windows and a software renderer.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // The window keeps a thread for end signals: death tests must start afresh, not fork it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    backend_open();
  }

  void SetUp() override {
    backend_pump_events();
    clear_key_queue();
  }
};

const Press a_key{SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a"};
const Press escape{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE};
const Press enter{SDLK_RETURN, SDL_SCANCODE_RETURN};

struct PressCase {
  const char* what;
  Press press;
  Keys expected;
};

// The keys every window gives alike, pressed in this one.
TEST_F(SdlKeysTest, EveryKeyGivesWhatEveryWindowGives) {
  const std::map<std::string_view, Press> presses = {
      {"a letter", a_key},
      {"Shift and a letter", {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A"}},
      {"Caps Lock and a letter", {SDLK_a, SDL_SCANCODE_A, KMOD_CAPS}},
      {"Shift and a digit: the US keyboard's sign", {SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT}},
      {"a keypad digit", {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7"}},
      {"Enter", enter},
      {"the keypad's Enter", {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER}},
      {"Esc", escape},
      {"Backspace", {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}},
      {"Tab", {SDLK_TAB, SDL_SCANCODE_TAB}},
      {"F1", {SDLK_F1, SDL_SCANCODE_F1}},
      {"the up arrow", {SDLK_UP, SDL_SCANCODE_UP}},
      {"Ctrl and a letter", {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL}},
      {"Shift alone", {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT}},
  };
  for (const WindowKeyCase& c : window_key_cases) {
    const auto press = presses.find(c.what);
    SCOPED_TRACE(c.what);
    ASSERT_NE(press, presses.end()) << "no press for it";
    post_press(press->second);
    post_release(press->second);
    EXPECT_EQ(queued_keys(), c.entries);
  }
}

TEST_F(SdlKeysTest, EachPressGivesExactlyOneKey) {
  const PressCase cases[] = {
      {"shifted letter", {SDLK_b, SDL_SCANCODE_B, KMOD_LSHIFT, "B"}, {"B"}},
      {"letter with Caps Lock", {SDLK_b, SDL_SCANCODE_B, KMOD_CAPS}, {"B"}},
      {"shifted letter with Caps Lock", {SDLK_b, SDL_SCANCODE_B, KMOD_CAPS | KMOD_RSHIFT}, {"b"}},
      {"digit", {SDLK_1, SDL_SCANCODE_1, KMOD_NONE, "1"}, {"1"}},
      {"shifted sign", {SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT}, {"?"}},
      // AZERTY: "&" unshifted on the 1 key, the digit with Shift; both are the digit's place.
      {"sign of another layout's digit key", {SDLK_AMPERSAND, SDL_SCANCODE_1}, {"1"}},
      {"shifted digit of another layout", {SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LSHIFT}, {"1"}},
      {"accented letter of another layout's digit key", {0xE9, SDL_SCANCODE_2}, {"2"}},
      {"letter of another layout", {SDLK_q, SDL_SCANCODE_A, KMOD_NONE, "q"}, {"q"}},
      {"Thai letter", {0x0E1F, SDL_SCANCODE_A}, {"a"}},
      {"Cyrillic letter", {0x0430, SDL_SCANCODE_F}, {"f"}},
      {"Greek layout's semicolon on Q", {SDLK_SEMICOLON, SDL_SCANCODE_Q}, {"q"}},
      {"a key of no character", {SDLK_UNKNOWN, SDL_SCANCODE_W}, {"w"}},
      {"keypad digit with Num Lock", {SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM, "5"}, {"5"}},
      {"space", {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, " "}, {" "}},
      {"F12", {SDLK_F12, SDL_SCANCODE_F12}, {key_code(134)}},
      {"Delete", {SDLK_DELETE, SDL_SCANCODE_DELETE}, {key_code(83)}},
      {"keypad digit without Num Lock", {SDLK_KP_1, SDL_SCANCODE_KP_1}, {key_code(89)}},
      {"Ctrl+D, which types nothing", {SDLK_d, SDL_SCANCODE_D, KMOD_LCTRL}, {key_code(7)}},
      {"Ctrl+C, the desktop's copy, no key of the game", {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL}, {}},
      {"a character outside ASCII at no US place",
       {0xE9, SDL_SCANCODE_NONUSBACKSLASH},
       {key_code(SDL_SCANCODE_NONUSBACKSLASH)}},
      {"Ctrl alone", {SDLK_RCTRL, SDL_SCANCODE_RCTRL}, {}},
      {"Alt alone", {SDLK_LALT, SDL_SCANCODE_LALT}, {}},
      {"Caps Lock", {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK}, {}},
  };
  for (const PressCase& c : cases) {
    post_press(c.press);
    post_release(c.press);
    EXPECT_EQ(queued_keys(), c.expected) << c.what;
  }
}

TEST_F(SdlKeysTest, TheWindowTakesNoTextInputAndLeavesTheScreenSaverAllowed) {
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

int copies = 0;
void count_copy() { ++copies; }

TEST_F(SdlKeysTest, CtrlCIsTheCopyKeyByItsLetterOrElseByItsPlace) {
  copy_key_pressed = count_copy;
  struct Case {
    const char* what;
    Press press;
    int copies;
  };
  const Case cases[] = {
      {"Ctrl+C", {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL}, 1},
      {"right Ctrl+C", {SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL}, 1},
      // A Dvorak layout: the letter C stands where QWERTY has I.
      {"Ctrl and the letter C elsewhere", {SDLK_c, SDL_SCANCODE_I, KMOD_LCTRL}, 1},
      {"Ctrl and another letter where C stands", {SDLK_j, SDL_SCANCODE_C, KMOD_LCTRL}, 0},
      // A Russian layout: no Latin letter, the key at C's place.
      {"Ctrl and the Cyrillic letter at C's place", {0x441, SDL_SCANCODE_C, KMOD_LCTRL}, 1},
      {"C alone", {SDLK_c, SDL_SCANCODE_C, KMOD_NONE, "c"}, 0},
  };
  for (const Case& c : cases) {
    copies = 0;
    post_press(c.press);
    post_release(c.press);
    const Keys keys = queued_keys();
    EXPECT_EQ(copies, c.copies) << c.what;
    EXPECT_EQ(keys.size(), c.copies == 1 ? 0u : 1u) << c.what;
  }
  copy_key_pressed = nullptr;
  post_press({SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL});
  EXPECT_TRUE(queued_keys().empty()) << "with nothing to copy, still no key of the game";
}

TEST_F(SdlKeysTest, AutoRepeatIsIgnored) {
  const Press escape_repeat{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, true};
  const Press a_repeat{SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", true};
  post_press(escape);
  for (int k = 0; k < 5; ++k) post_press(escape_repeat);
  post_release(escape);
  post_press(a_key);
  for (int k = 0; k < 5; ++k) post_press(a_repeat);
  post_release(a_key);
  EXPECT_EQ(queued_keys(), (Keys{"\x1b", "a"}));
}

// Either Alt with either Enter switches the mode, and none of them reaches the game as the
// Enter that shows the solution.
TEST_F(SdlKeysTest, AltEnterSwitchesModeWithoutAKey) {
  const int alt_modifiers[] = {KMOD_LALT, KMOD_RALT, KMOD_LALT | KMOD_RALT};
  for (const int alt : alt_modifiers) {
    // Each switch twice, so the window ends as it began.
    for (const SDL_Keycode key : {SDLK_RETURN, SDLK_RETURN, SDLK_KP_ENTER, SDLK_KP_ENTER}) {
      const Press press{key, SDL_GetScancodeFromKey(key), static_cast<Uint16>(alt)};
      post_press(press);
      post_release(press);
    }
    post_press(enter);
    EXPECT_EQ(queued_keys(), (Keys{"\r"})) << "Alt modifiers " << alt;
  }
}

// A key held while focus returns comes back as a fresh key-down that auto-repeat follows at once.
TEST_F(SdlKeysTest, KeysHeldWhenFocusReturnsAreNotPresses) {
  const Press escape_repeat{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, true};
  post_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  post_press({SDLK_LSHIFT, SDL_SCANCODE_LSHIFT});
  post_press(escape);
  for (int k = 0; k < 3; ++k) post_press(escape_repeat);
  EXPECT_EQ(queued_keys(), Keys{});
  // Released and pressed again, Esc is a key.
  post_release(escape);
  post_press(escape);
  EXPECT_EQ(queued_keys(), Keys{"\x1b"});
}

struct FocusCase {
  const char* what;
  void (*after_focus_gain)();
  Keys expected;
};

// Whatever follows a focus gain, a key pressed after it is taken, once and in its place.
TEST_F(SdlKeysTest, KeysPressedAfterAFocusGainAreTaken) {
  const FocusCase cases[] = {
      {"Esc pressed and released",
       [] {
         post_press(escape);
         post_release(escape);
       },
       {"\x1b"}},
      {"Enter, then a character",
       [] {
         post_press(enter);
         post_press(a_key);
       },
       {"\r", "a"}},
      {"a character held down past the repeat delay",
       [] {
         post_press(a_key);
         SDL_Delay(200);
         post_press({SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a", true});
       },
       {"a"}},
      {"Esc pressed, then nothing more", [] { post_press(escape); }, {"\x1b"}},
  };
  for (const FocusCase& c : cases) {
    post_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    c.after_focus_gain();
    Keys keys = queued_keys();
    // A key that nothing else tells apart is taken once its repeat could have come.
    if (keys.size() < c.expected.size()) {
      SDL_Delay(200);
      keys = queued_keys();
    }
    EXPECT_EQ(keys, c.expected) << c.what;
    post_release(escape);
    post_release(enter);
    post_release(a_key);
    queued_keys();
  }
}

// An input method's text is no key: its keys came as key-downs.
TEST_F(SdlKeysTest, TextInputIsNoKey) {
  post_text("x1");
  post_text("\xC3\xA9");
  EXPECT_EQ(queued_keys(), Keys{});
}

TEST_F(SdlKeysTest, KeysKeepTheirOrderThroughWaitsAndPumps) {
  post_press({SDLK_1, SDL_SCANCODE_1, KMOD_NONE, "1"});
  post_press({SDLK_c, SDL_SCANCODE_C, KMOD_NONE, "c"});
  // A wait that sees events takes the oldest in its turn, never swallows or reorders one.
  backend_wait_for_event();
  post_press(enter);
  post_press({SDLK_F1, SDL_SCANCODE_F1});
  backend_wait_for_event();
  post_press({SDLK_5, SDL_SCANCODE_5, KMOD_NONE, "5"});
  post_press(escape);
  EXPECT_EQ(queued_keys(), (Keys{"1", "c", "\r", key_code(59), "5", "\x1b"}));
}

using SdlEndTest = SdlKeysTest;

TEST_F(SdlEndTest, QuitAndWindowCloseEndWithStatusZero) {
  EXPECT_EXIT(
      {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        backend_pump_events();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        post_window_event(SDL_WINDOWEVENT_CLOSE);
        backend_pump_events();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kerval
