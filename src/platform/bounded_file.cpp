// Whole files read with bounds: opened without waiting, refused unless regular, capped.
#include "platform/bounded_file.hpp"
#include "platform/translation.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kerval {

std::string kind_refusal(unsigned mode) {
  if (S_ISREG(mode)) return {};
  // TRANSLATORS: these follow a file's name.
  if (S_ISDIR(mode)) return tr("is a directory, not a file");
  if (S_ISFIFO(mode)) return tr("is a FIFO, not a file");
  if (S_ISSOCK(mode)) return tr("is a socket, not a file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return tr("is a device, not a file");
  return tr("is not a regular file");
}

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
    // TRANSLATORS: this follows a file's name.
    const std::string too_large =
        fill(tr("is larger than %s MiB, more than any journal of results"),
             {std::to_string(largest >> 20)});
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
