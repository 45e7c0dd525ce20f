// Whole files read with bounds: opened without waiting, refused unless regular, capped.
#include "platform/bounded_file.hpp"
#include "platform/translation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kerval {

namespace {

FileText failed(int error) {
  // TRANSLATORS: this follows a file's name.
  return {{}, fill(tr("cannot be read: %s"), {std::strerror(error)}), error};
}

}  // namespace

FileText read_regular_file(const std::string& path, std::size_t largest) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer, for good if none comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return failed(errno);
  FileText file;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file = failed(errno);
  } else if (std::string refusal = kind_refusal(status.st_mode); !refusal.empty()) {
    file.refusal = std::move(refusal);
  } else {
    const std::string too_large = size_refusal(largest);
    if (static_cast<std::size_t>(status.st_size) > largest) {
      file.refusal = too_large;
    } else {
      // The size is a hint only: the file may grow while it is read.
      file.text.reserve(static_cast<std::size_t>(status.st_size));
      char buffer[1 << 16];
      for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
          file = failed(errno);
          break;
        }
        if (got == 0) break;
        if (file.text.size() + static_cast<std::size_t>(got) > largest) {
          file = {{}, too_large, 0};
          break;
        }
        file.text.append(buffer, static_cast<std::size_t>(got));
      }
    }
  }
  ::close(fd);
  return file;
}

}  // namespace kerval
