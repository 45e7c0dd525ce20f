// Writes to standard output that report failure, and messages on standard error, on every
// system alike (the system's part: standard_streams_posix.cpp, win32_standard_streams.cpp).
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

#include <cstdio>
#include <string>

namespace kerval {

void tell_error_as(std::string_view tool, std::string_view message) {
  std::string line(tool);
  line += ": ";
  line += message;
  line += '\n';
  write_standard_stream(2, line);
}

void tell_error(std::string_view message) { tell_error_as("kerval", message); }

bool print_checked(std::string_view text) {
  // What stdio still holds goes first, so the order on the stream stays the program's.
  std::fflush(stdout);
  const std::string error = write_standard_stream(1, text);
  if (error.empty()) return true;
  tell_error(fill(tr("write error: %s"), {error}));
  return false;
}

void print_during_play(std::string_view line) {
  std::fflush(stdout);
  const std::string error = write_standard_stream(1, line);
  if (error.empty() || output_warned) return;
  output_warned = true;
  tell_error(fill(tr("cannot write to standard output (%s); the game goes on, and says this once"),
                  {error}));
}

std::string escaped_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c >= ' ' && c < 127 && c != '\\') {
      escaped += c;
    } else {
      constexpr char hex_digits[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      escaped += "\\x";
      escaped += hex_digits[byte >> 4];
      escaped += hex_digits[byte & 0xF];
    }
  }
  return escaped;
}

std::string quoted_text(std::string_view text) {
  constexpr std::size_t longest = 40;
  // Appended piece by piece: GCC 12 at -O3 takes "'" + string for an overlapping copy.
  std::string quoted = "'";
  quoted += escaped_text(text.substr(0, longest));
  if (text.size() > longest) quoted += "...";
  quoted += '\'';
  return quoted;
}

}  // namespace kerval
