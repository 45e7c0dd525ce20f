// Standard input, output and error: held open from the start, and written with every failure
// told once, so that no write can hang, kill or silently lose what the program tells.
#pragma once

#include <string>
#include <string_view>

namespace kerval {

// Gives each of file descriptors 0, 1 and 2 that is closed a /dev/null of its own, opened for
// reading, so that no descriptor a library opens later (the display's socket) takes its number
// and a write there fails as on the closed descriptor. Ignores SIGPIPE, so that a reader that
// has gone makes a write fail instead of ending the program. Call it first thing in main; a
// descriptor that cannot be had ends the program with status 1. On Windows, where kerval.exe is
// a GUI program, it takes the console it was started from for the streams it was not handed.
void hold_standard_streams();

// Writes "kerval: MESSAGE" and a newline to standard error in one write; a failed write is
// ignored, for there is nowhere left to tell it. Every message to standard error goes through
// here; outside text inside a message goes through quoted_text first.
void tell_error(std::string_view message);

// The same for a tool of the program's build, or about a file a tool writes: "WHO: MESSAGE".
void tell_error_as(std::string_view tool, std::string_view message);

// Writes text whole to standard output (stream 1) or standard error (2), through short writes;
// empty when all of it went, else the system's words for why not.
std::string write_standard_stream(int stream, std::string_view text);

// Writes text whole to standard output, as an option that only prints does: when the write
// fails, "kerval: write error: REASON" on standard error and false. main returns 1 then.
bool print_checked(std::string_view text);

// Writes one line to standard output during play: when it cannot be written, one warning on
// standard error the first time (output_warned), and the game goes on.
void print_during_play(std::string_view line);

// Whether print_during_play has warned already.
inline bool output_warned = false;

// A piece of outside text (an argument, a file name, a journal's field) as a message quotes
// it: in quotes, bytes that are not printable ASCII and the backslash escaped as \xNN, so that
// the message stays one line and says nothing the terminal would act on; cut short after 40
// bytes.
std::string quoted_text(std::string_view text);

// Outside text shown whole in a message, as a path is: escaped as quoted_text escapes it, but
// neither quoted nor cut short.
std::string escaped_text(std::string_view text);

}  // namespace kerval
