// The desktop's journal: $XDG_DATA_HOME/kerval/results, appended with O_APPEND in writes of
// whole lines, so that lines of two programs at once never mix and a kill or a full disk
// costs at most the line being written. Only a regular file is read or written.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/journal_file_shared.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "platform/whole_line_writes.hpp"

namespace kerval {

namespace {

// The descriptor that holds the journal for an import (hold_journal), or -1.
int held_journal = -1;

// The folder of the journal and the file in it; empty when the system names no place.
struct Place {
  std::string folder;
  std::string file;
};

Place place() {
  // A relative XDG_DATA_HOME is to be ignored, as an unset one is.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    base = std::string(home) + "/.local/share";
  }
  return {base + "/kerval", base + "/kerval/results"};
}

// Makes the folder and those above it that are missing.
bool make_folders(const std::string& folder) {
  for (std::size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Holds the journal against the other programs' appends and imports (flock), waiting at most
// `seconds` for a holder to let go: then (a program stopped mid-append) it is waited for no
// longer, and the reader takes what that costs, a result twice or a line cut short.
void hold(int fd, int operation, int seconds) {
  for (int tries = 0; tries < 1000 * seconds; ++tries) {
    if (flock(fd, operation | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

// Whether the file ends in a newline (or is empty): else its last line was cut short, and the
// next line must not be glued to it. Asked with the journal held, so that a line another
// append is writing is whole by now.
bool ends_cleanly(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || status.st_size == 0) return true;
  char last = '\n';
  return pread(fd, &last, 1, status.st_size - 1) != 1 || last == '\n';
}

// Writes text whole in one write, through interruptions; 0 when all of it went, else the
// errno of the failure (ENOSPC for a short write).
int write_once(int fd, std::string_view text) {
  ssize_t written;
  do {
    written = write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  if (written == static_cast<ssize_t>(text.size())) return 0;
  return written < 0 ? errno : ENOSPC;
}

}  // namespace

std::string journal_place() { return escaped_text(place().file); }

std::string journal_place_problem() {
  return place().file.empty() ? tr("neither XDG_DATA_HOME nor HOME names a folder") : "";
}

std::size_t append_journal_lines(std::string_view lines) {
  if (!journal_place_named()) return 0;
  const Place where = place();
  const std::string shown = escaped_text(where.file);
  // Opened for reading too, to see how the file ends; a journal only writable is appended to
  // all the same. Without O_NONBLOCK a FIFO there would wait for a reader.
  constexpr int flags = O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd =
      make_folders(where.folder) ? open(where.file.c_str(), O_RDWR | O_CREAT | flags, 0644) : -1;
  if (fd < 0 && errno == EACCES) fd = open(where.file.c_str(), O_WRONLY | flags);
  if (fd < 0 && errno == EISDIR) {
    warn_about_appends_once(
        fill(tr("results are not kept: %s %s"), {shown, kind_refusal(S_IFDIR)}));
    return 0;
  }
  if (fd < 0) {
    warn_about_appends_once(
        fill(tr("results are not kept: cannot open %s: %s"), {shown, std::strerror(errno)}));
    return 0;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    warn_about_appends_once(
        fill(tr("results are not kept: %s %s"), {shown, kind_refusal(status.st_mode)}));
    return 0;
  }
  // An import of this program holds the journal already, through a descriptor of its own.
  if (held_journal < 0) hold(fd, LOCK_EX, 2);
  const auto writes =
      write_whole_lines(ends_cleanly(fd) ? "" : "\n", lines,
                        [fd](std::string_view text) { return write_once(fd, text); });
  close(fd);
  if (writes.error != 0)
    warn_about_appends_once(fill(tr("results are not kept: cannot write %s: %s"),
                                 {shown, std::strerror(writes.error)}));
  return writes.kept;
}

void hold_journal() {
  const Place where = place();
  if (held_journal >= 0 || where.file.empty() || !make_folders(where.folder)) return;
  constexpr int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(where.file.c_str(), O_RDWR | O_CREAT | flags, 0644);
  if (fd < 0 && errno == EACCES) fd = open(where.file.c_str(), O_RDONLY | flags);
  if (fd < 0) return;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return;
  }
  // Another import may take a few seconds for a lifetime of results.
  hold(fd, LOCK_EX, 30);
  held_journal = fd;
}

void let_go_of_journal() {
  if (held_journal >= 0) close(held_journal);
  held_journal = -1;
}

JournalText read_journal_text() {
  const std::string file = place().file;
  if (file.empty()) return {};
  // Read with the journal held against the other programs' appends, so that no line is read
  // half-written; the read itself is the bounded reader's, which refuses what is no file.
  const int fd = held_journal >= 0 ? -1 : open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) hold(fd, LOCK_SH, 2);
  FileText read = read_regular_file(file, largest_journal_text);
  if (fd >= 0) close(fd);
  return journal_text_of(std::move(read), escaped_text(file));
}

void warn_about_journal(std::string_view message) { tell_error(message); }

}  // namespace kerval
