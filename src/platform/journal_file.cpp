// The desktop's journal: $XDG_DATA_HOME/kerval/results, appended with O_APPEND, one write(2)
// per whole line, so that lines of two programs at once never mix and a kill or a full disk
// costs at most the line being written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"

namespace kerval {

namespace {

// Told once: a journal that cannot be written would otherwise warn after every puzzle.
bool append_warned = false;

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

void warn_once(const std::string& message) {
  if (append_warned) return;
  append_warned = true;
  warn_about_journal(message);
}

// Whether the file ends in a newline (or is empty): else its last line was cut short, and the
// next line must not be glued to it.
bool ends_cleanly(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || status.st_size == 0) return true;
  char last = '\n';
  return pread(fd, &last, 1, status.st_size - 1) != 1 || last == '\n';
}

}  // namespace

std::string journal_place() { return place().file; }

bool append_journal_line(std::string_view line) {
  const Place where = place();
  if (where.file.empty()) {
    warn_once("results are not kept: neither XDG_DATA_HOME nor HOME names a folder");
    return false;
  }
  // Opened for reading too, to see how the file ends; a journal only writable is appended to
  // all the same.
  int fd = make_folders(where.folder)
               ? open(where.file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644)
               : -1;
  if (fd < 0 && errno == EACCES) fd = open(where.file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    warn_once("results are not kept: cannot open " + where.file + ": " + std::strerror(errno));
    return false;
  }
  std::string whole = ends_cleanly(fd) ? "" : "\n";
  whole.append(line).append("\n");
  ssize_t written;
  do {
    written = write(fd, whole.data(), whole.size());
  } while (written < 0 && errno == EINTR);
  const int write_error = written < 0 ? errno : ENOSPC;
  const bool kept = written == static_cast<ssize_t>(whole.size());
  close(fd);
  // A short write left a cut line, which the reader skips and the next append steps over; the
  // rest is not written after it, where another program's line may already stand.
  if (!kept)
    warn_once("results are not kept: cannot write " + where.file + ": " +
              std::strerror(write_error));
  return kept;
}

JournalText read_journal_text() {
  JournalText journal;
  const std::string file = place().file;
  if (file.empty()) return journal;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) journal.error = "cannot read " + file + ": " + std::strerror(errno);
    return journal;
  }
  std::string& text = journal.text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      journal.error = "cannot read " + file + ": " + std::strerror(errno);
      break;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return journal;
}

void warn_about_journal(std::string_view message) { tell_error(message); }

}  // namespace kerval
