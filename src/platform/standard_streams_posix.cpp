// Standard streams on POSIX systems: held open from the start, and written through short
// writes and interruptions.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

namespace kerval {

std::string write_standard_stream(int stream, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(stream, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::strerror(errno);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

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

}  // namespace kerval
