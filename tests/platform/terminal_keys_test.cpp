// A terminal's bytes as keys, and its replies to the queries: each a table of cases. The
// sequences are those terminals send in their default modes (xterm's list of control
// sequences); the keys are the window's (extended codes of the PC keyboard).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_query.hpp"
#include "queued_keys.hpp"

namespace kerval {
namespace {

std::string extended(int code) { return std::string{'\0', static_cast<char>(code)}; }

struct KeyCase {
  std::string bytes;
  std::vector<std::string> keys;
};

// clang-format off
const std::vector<KeyCase> key_cases = {
    {"1a8",                    {"1", "a", "8"}},
    {"\r",                     {"\r"}},                 // Enter in raw mode
    {"\n",                     {"\r"}},                 // Enter where the terminal sends a line feed
    {"\x7f",                   {"\b"}},                 // Backspace as most terminals send it
    {"\b\t",                   {"\b", "\t"}},
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {extended(72), extended(80), extended(77), extended(75)}},
    {"\x1bOA\x1bOD",           {extended(72), extended(75)}},   // arrows in application mode
    {"\x1bOP\x1bOS",           {extended(59), extended(62)}},   // F1, F4
    {"\x1b[15~\x1b[24~",       {extended(63), extended(134)}},  // F5, F12
    {"\x1b[3~\x1b[5~",         {extended(83), extended(73)}},   // Delete, Page Up
    {"\x1b[1;5C",              {extended(77)}},                 // Ctrl+Right: still Right
    {"\x1bOM",                 {"\r"}},                 // the keypad's Enter in application mode
    {"\x1b[?63;1;2;4c7",       {"7"}},                  // a late reply to the device attributes
    {"\x1b_Gi=31;OK\x1b\\2",   {"2"}},                  // a late reply to the graphics query
    {"\x1b]11;rgb:0/0/0\x07x", {"x"}},                  // a string ended by BEL
    {"\x1b_1a1\r2",           {"\r", "2"}},            // Alt+_ then keys: Enter ends the string
    {"\x1b\x1b[B",             {"\x1b", extended(80)}}, // Esc, then Down
    {"\x1bq",                  {"\x1b", "q"}},          // Esc, then a character (Alt+Q)
    {"\x1b\r",                 {"\x1b", "\r"}},
    {"\x1b[\x1b[A",            {extended(72)}},         // a broken sequence gives way to the next
    {"\x1b[200~1A8\x1b[201~",  {"1", "A", "8"}},        // a bracketed paste's marks are no keys
    {"\xc3\xa9z",              {"z"}},                  // characters beyond ASCII are no keys
    {"\x01\x1a",               {}},                     // nor are other control bytes
    {"\x1b[99999999999~x",     {"x"}},                  // a number past every int names no key
    {"\x1b[4294967299~",       {}},                     // 2^32 + 3, not Delete (3) wrapped round
};
// clang-format on

TEST(TerminalKeys, EveryCaseOfTheTable) {
  for (const KeyCase& c : key_cases) {
    reset_headless_platform();
    TerminalKeyReader reader;
    read_terminal_bytes(reader, c.bytes);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(queued_keys(), c.keys);
    EXPECT_FALSE(lone_escape_waiting(reader));
  }
}

TEST(TerminalKeys, ALoneEscWaitsForThePauseThatMakesItAKey) {
  reset_headless_platform();
  TerminalKeyReader reader;
  read_terminal_bytes(reader, "5\x1b");
  EXPECT_EQ(queued_keys(), std::vector<std::string>{"5"});
  EXPECT_TRUE(lone_escape_waiting(reader));
  take_lone_escape(reader);
  EXPECT_EQ(queued_keys(), std::vector<std::string>{"\x1b"});
  EXPECT_FALSE(lone_escape_waiting(reader));
  take_lone_escape(reader);
  EXPECT_TRUE(queued_keys().empty()) << "no second Esc from one byte";
  // After Alt+P (which opens a string as a reply would), Esc and a pause still give Esc, and
  // the keys after it are keys again.
  read_terminal_bytes(reader, "\x1bP1a\x1b");
  EXPECT_TRUE(lone_escape_waiting(reader));
  take_lone_escape(reader);
  read_terminal_bytes(reader, "3");
  EXPECT_EQ(queued_keys(), (std::vector<std::string>{"\x1b", "3"}));
}

TEST(TerminalKeys, ASequenceSplitAcrossReadsIsOneKey) {
  reset_headless_platform();
  TerminalKeyReader reader;
  for (const char* part : {"\x1b", "[", "1", "5"}) {
    read_terminal_bytes(reader, part);
    EXPECT_TRUE(queued_keys().empty()) << part;
  }
  read_terminal_bytes(reader, "~");
  EXPECT_EQ(queued_keys(), (std::vector<std::string>{extended(63)}));
  // Only the lone Esc waits for a pause; once a sequence has begun, nothing times it out.
  read_terminal_bytes(reader, "\x1b[1");
  EXPECT_FALSE(lone_escape_waiting(reader));
  read_terminal_bytes(reader, "8~");
  EXPECT_EQ(queued_keys(), (std::vector<std::string>{extended(65)}));
}

// Whatever bytes come, the queue holds only keys the window could give: a printable character,
// Enter, Esc, Backspace, Tab, or 0 and an extended code; and a flood of parameters is dropped
// rather than kept.
TEST(TerminalKeys, AnyBytesGiveOnlyTheWindowsKeys) {
  reset_headless_platform();
  TerminalKeyReader reader;
  std::uint32_t state = 12345;  // a small linear congruential stream: the same bytes each run
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    // Esc and "[" often, so that sequences of every shape begin and break off.
    const unsigned char byte = (state >> 24) % 4 == 0 ? "\x1b[O;~"[(state >> 8) % 5]
                                                      : static_cast<unsigned char>(state >> 16);
    read_terminal_byte(reader, byte);
    for (const std::string& key : queued_keys())
      ASSERT_TRUE(is_window_key(key)) << testing::PrintToString(key);
  }
  read_terminal_bytes(reader, "\x1b[" + std::string(100000, '1'));
  EXPECT_LT(reader.sequence.size(), 100u);
  read_terminal_bytes(reader, "~x");
  EXPECT_EQ(queued_keys(), std::vector<std::string>{"x"}) << "the flood made no key";
}

struct AnswerCase {
  std::string replies;
  bool answered, sixel, kitty;
  int pixel_width, pixel_height;
  int graphics_width = 0, graphics_height = 0;
};

// clang-format off
const std::vector<AnswerCase> answer_cases = {
    // replies                                                      answered sixel  kitty  width height
    {"",                                                            false,   false, false, 0,    0},
    {"\x1b[?63;1;2;3;4;6;8;9;15;16;22;29c",                         true,    true,  false, 0,    0},  // VT340
    {"\x1b[?62;22c",                                                true,    false, false, 0,    0},  // VT220, colour
    {"\x1b[?1;2c",                                                  true,    false, false, 0,    0},  // VT100
    {"\x1b[?4;6c",                                                  true,    false, false, 0,    0},  // class 4 is no sixel
    {"\x1b[?64;14c",                                                true,    false, false, 0,    0},  // 14 is no 4
    {"\x1b[?63;1;4",                                                false,   false, false, 0,    0},  // not yet whole
    {"\x1b_Gi=31;OK\x1b\\\x1b[4;1000;1300t\x1b[?62;c",              true,    false, true,  1300, 1000},
    {"\x1b_Gi=31;EINVAL:bad\x1b\\\x1b[?62;c",                       true,    false, false, 0,    0},
    {"x\x1b[4;480;640t\x1b[?65;4;1c",                               true,    true,  false, 640,  480},
    {"\x1b[4;1000000;1000000t\x1b[?62c",                            true,    false, false, 1000000, 1000000},
    {"\x1b[4;1000001;640t\x1b[?62c",                                true,    false, false, 0,    0},  // past the bound
    {"\x1b[4;99999999999999;640t\x1b[?62c",                         true,    false, false, 0,    0},
    // the largest sixel image, as xterm answers it (success 0), and a refusal (3)
    {"\x1b[?2;0;1000;1000S\x1b[?63;4c",                             true,    true,  false, 0,    0,    1000, 1000},
    {"\x1b[?2;3;0S\x1b[?63;4c",                                     true,    true,  false, 0,    0,    0,    0},
};
// clang-format on

TEST(TerminalQuery, EveryCaseOfTheTable) {
  for (const AnswerCase& c : answer_cases) {
    const TerminalAnswers answers = read_terminal_answers(c.replies);
    SCOPED_TRACE(testing::PrintToString(c.replies));
    EXPECT_EQ(answers.answered, c.answered);
    EXPECT_EQ(answers.sixel, c.sixel);
    EXPECT_EQ(answers.kitty, c.kitty);
    EXPECT_EQ(answers.pixel_width, c.pixel_width);
    EXPECT_EQ(answers.pixel_height, c.pixel_height);
    EXPECT_EQ(answers.graphics_width, c.graphics_width);
    EXPECT_EQ(answers.graphics_height, c.graphics_height);
  }
}

}  // namespace
}  // namespace kerval
