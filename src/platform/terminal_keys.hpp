// Bytes typed at a terminal turned into the keys the window gives: characters, Enter, Esc, and
// the two-character strings of keys without a character.
#pragma once

#include <string>
#include <string_view>

namespace kerval {

// Reads a terminal's input a byte at a time. An Esc is only known to be a key of its own once
// the next byte shows it starts no sequence, or once no byte followed it in a short while.
struct TerminalKeyReader {
  // The escape sequence read so far, from its Esc on; empty when none is open.
  std::string sequence;
  // Inside a string the terminal sends (a reply to a query): skipped up to its terminator. A
  // line end or a paused Esc ends it too, since no reply holds either: the string was an Alt
  // key of the player's (Alt+P, Alt+_ and Alt+] send what starts one), and the keys after it
  // are not lost for good.
  bool in_string = false;
  // The open sequence grew longer than any key's: the rest of it is skipped, and it names no key.
  bool overlong = false;
};

// Takes one byte; queues the key it completes, if any.
void read_terminal_byte(TerminalKeyReader& reader, unsigned char byte);

// Takes a run of bytes, in order.
void read_terminal_bytes(TerminalKeyReader& reader, std::string_view bytes);

// Whether the bytes so far end in a lone Esc, which only a pause tells from a sequence's start.
bool lone_escape_waiting(const TerminalKeyReader& reader);

// No byte followed a lone Esc: it was the Esc key.
void take_lone_escape(TerminalKeyReader& reader);

}  // namespace kerval
