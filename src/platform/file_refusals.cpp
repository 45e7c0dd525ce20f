// The words that refuse a file to read, alike on every system: its kind or its size.
#include <sys/stat.h>

#include <string>

#include "platform/bounded_file.hpp"
#include "platform/translation.hpp"

namespace kerval {

std::string kind_refusal(unsigned mode) {
  if (S_ISREG(mode)) return {};
  // TRANSLATORS: these follow a file's name.
  if (S_ISDIR(mode)) return tr("is a directory, not a file");
  if (S_ISFIFO(mode)) return tr("is a FIFO, not a file");
#ifdef S_ISSOCK  // Windows has no sockets among its files
  if (S_ISSOCK(mode)) return tr("is a socket, not a file");
#endif
  if (S_ISCHR(mode) || S_ISBLK(mode)) return tr("is a device, not a file");
  return tr("is not a regular file");
}

std::string size_refusal(std::size_t largest) {
  // TRANSLATORS: this follows a file's name.
  return fill(tr("is larger than %s MiB, more than any journal of results"),
              {std::to_string(largest >> 20)});
}

}  // namespace kerval
