// Whole files read with bounds: opened without waiting, refused unless regular, capped.
#include "platform/bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kerval {

std::string kind_refusal(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

namespace {

FileText failed(int error) {
  return {{}, std::string("cannot be read: ") + std::strerror(error), error};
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
    const std::string too_large = "is larger than " + std::to_string(largest >> 20) +
                                  " MiB, more than any journal of results";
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
