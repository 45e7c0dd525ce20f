// Turning a terminal's bytes into keys: characters as they come, escape sequences by table.
#include "platform/terminal_keys.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/key_codes.hpp"
#include "platform/keyboard.hpp"

namespace kerval {

namespace {

// A key without a character, as the window gives it: 0, then the PC keyboard's extended code.
std::string extended_key(std::uint8_t code) { return std::string{'\0', static_cast<char>(code)}; }

// The final letter of "Esc [ letter" or "Esc O letter" and the extended code of its key.
struct LetterKey {
  char letter;
  std::uint8_t code;
};

// clang-format off
constexpr std::array<LetterKey, 10> letter_keys = {{
    {'A', extended_code("ArrowUp")}, {'B', extended_code("ArrowDown")},
    {'C', extended_code("ArrowRight")}, {'D', extended_code("ArrowLeft")},
    {'H', extended_code("Home")}, {'F', extended_code("End")},
    {'P', extended_code("F1")}, {'Q', extended_code("F2")},
    {'R', extended_code("F3")}, {'S', extended_code("F4")},
}};

// The number of "Esc [ number ~" and the extended code of its key.
struct NumberKey {
  int number;
  std::uint8_t code;
};

constexpr std::array<NumberKey, 20> number_keys = {{
    // home and end, two conventions each
    {1, extended_code("Home")}, {7, extended_code("Home")},
    {4, extended_code("End")}, {8, extended_code("End")},
    {2, extended_code("Insert")}, {3, extended_code("Delete")},
    {5, extended_code("PageUp")}, {6, extended_code("PageDown")},
    {11, extended_code("F1")}, {12, extended_code("F2")}, {13, extended_code("F3")},
    {14, extended_code("F4")}, {15, extended_code("F5")}, {17, extended_code("F6")},
    {18, extended_code("F7")}, {19, extended_code("F8")}, {20, extended_code("F9")},
    {21, extended_code("F10")}, {23, extended_code("F11")}, {24, extended_code("F12")},
}};
// clang-format on

// The longest "Esc [ ... final" a key sends (modifiers included) is far below this.
constexpr std::size_t longest_sequence = 32;

// What a plain byte means: a printable character, Enter, Backspace, Tab; nothing otherwise.
void take_plain_byte(unsigned char byte) {
  if (byte >= ' ' && byte < 127) {
    push_key(std::string(1, static_cast<char>(byte)));
  } else if (byte == '\r' || byte == '\n') {
    push_key(std::string(enter_key));
  } else if (byte == 127 || byte == '\b') {
    push_key("\b");
  } else if (byte == '\t') {
    push_key("\t");
  }
}

// A whole "Esc [ ... final" or "Esc O final": the key it names, or nothing (a reply to a
// query, a key the program has no use for).
void take_sequence(const std::string& sequence) {
  const char final_byte = sequence.back();
  if (sequence[1] == 'O' && final_byte == 'M') {
    push_key(std::string(enter_key));  // the keypad's Enter in application mode
    return;
  }
  for (const LetterKey& key : letter_keys) {
    if (key.letter == final_byte) {
      push_key(extended_key(key.code));
      return;
    }
  }
  if (final_byte != '~' || sequence[1] != '[') return;
  // The number held below a bound any key's is under, however many digits come: a longer one
  // names no key, and must not overflow on its way there.
  constexpr int beyond_every_key = 1000;
  int number = 0;
  for (std::size_t i = 2; i + 1 < sequence.size() && sequence[i] >= '0' && sequence[i] <= '9'; ++i)
    number = std::min(number * 10 + (sequence[i] - '0'), beyond_every_key);
  for (const NumberKey& key : number_keys) {
    if (key.number == number) {
      push_key(extended_key(key.code));
      return;
    }
  }
}

// Bytes that open a string the terminal sends, ended by "Esc \" (or BEL): device control,
// operating system command, privacy message, application program command, start of string.
bool opens_string(unsigned char byte) {
  return byte == 'P' || byte == ']' || byte == '^' || byte == '_' || byte == 'X';
}

}  // namespace

void read_terminal_byte(TerminalKeyReader& reader, unsigned char byte) {
  if (reader.in_string) {
    const bool after_escape = !reader.sequence.empty();
    reader.sequence.clear();
    if (byte == 0x07 || (after_escape && byte == '\\')) {
      reader.in_string = false;
    } else if (byte == '\r' || byte == '\n') {
      // No reply holds a line end: this string was a player's Alt+key, and this is Enter.
      reader.in_string = false;
      take_plain_byte(byte);
    } else if (byte == 0x1b) {
      reader.sequence.assign(1, '\x1b');
    }
    return;
  }
  if (reader.sequence.empty()) {
    if (byte == 0x1b) {
      reader.sequence.assign(1, '\x1b');
    } else {
      take_plain_byte(byte);
    }
    return;
  }
  if (reader.sequence.size() == 1) {
    if (byte == '[' || byte == 'O') {
      reader.sequence += static_cast<char>(byte);
    } else if (opens_string(byte)) {
      reader.sequence.clear();
      reader.in_string = true;
    } else {
      // Esc followed by anything else: the Esc key, then whatever the byte is on its own.
      reader.sequence.clear();
      push_key(std::string(escape_key));
      read_terminal_byte(reader, byte);
    }
    return;
  }
  // Inside "Esc [" or "Esc O": parameters and intermediates until a final byte.
  if (byte < 0x20 || byte > 0x7e) {
    // No sequence holds this: drop the broken sequence and read the byte afresh.
    reader.sequence.clear();
    reader.overlong = false;
    read_terminal_byte(reader, byte);
    return;
  }
  if (reader.sequence.size() < longest_sequence) {
    reader.sequence += static_cast<char>(byte);
  } else {
    // Longer than any key's: a flood of parameters, skipped to its end rather than kept.
    reader.overlong = true;
  }
  if (byte >= 0x40 && reader.overlong) {
    reader.sequence.clear();
    reader.overlong = false;
    return;
  }
  if (byte >= 0x40 || reader.sequence[1] == 'O') {
    const std::string sequence = std::move(reader.sequence);
    reader.sequence.clear();
    take_sequence(sequence);
  }
}

void read_terminal_bytes(TerminalKeyReader& reader, std::string_view bytes) {
  for (const char byte : bytes) read_terminal_byte(reader, static_cast<unsigned char>(byte));
}

bool lone_escape_waiting(const TerminalKeyReader& reader) { return reader.sequence == "\x1b"; }

void take_lone_escape(TerminalKeyReader& reader) {
  if (!lone_escape_waiting(reader)) return;
  // Inside a string too: a reply's terminator never pauses after its Esc, so the string was a
  // player's Alt+key and the Esc is theirs.
  reader.sequence.clear();
  reader.in_string = false;
  push_key(std::string(escape_key));
}

}  // namespace kerval
