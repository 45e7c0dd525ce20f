// Standard streams held open from the start, and writes to standard output that report failure.
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kerval {

namespace {

// Writes all of text to descriptor fd, through short writes and interruptions; 0 when all of it
// went, otherwise the errno of the write that failed.
int write_whole(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

void tell_error_as(std::string_view tool, std::string_view message) {
  std::string line(tool);
  line += ": ";
  line += message;
  line += '\n';
  write_whole(STDERR_FILENO, line);
}

void tell_error(std::string_view message) { tell_error_as("kerval", message); }

void hold_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one: the ones below it are open by now.
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened == fd) continue;
    const int error = errno;
    tell_error(tr("cannot open /dev/null for a closed standard stream: ") +
               std::strerror(opened < 0 ? error : EBADF));
    std::_Exit(1);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

bool print_checked(std::string_view text) {
  // What stdio still holds goes first, so the order on the stream stays the program's.
  std::fflush(stdout);
  const int error = write_whole(STDOUT_FILENO, text);
  if (error == 0) return true;
  tell_error(fill(tr("write error: %s"), {std::strerror(error)}));
  return false;
}

void print_during_play(std::string_view line) {
  std::fflush(stdout);
  const int error = write_whole(STDOUT_FILENO, line);
  if (error == 0 || output_warned) return;
  output_warned = true;
  tell_error(fill(tr("cannot write to standard output (%s); the game goes on, and says this once"),
                  {std::strerror(error)}));
}

std::string escaped_text(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c >= ' ' && c < 127 && c != '\\') {
      escaped += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
      escaped += code;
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
