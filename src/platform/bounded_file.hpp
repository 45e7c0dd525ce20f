// Reading a whole file from outside (the journal, a file to import) with bounds: only a
// regular file, never more than a given size, and never a wait for a writer.
#pragma once

#include <cstddef>
#include <string>

namespace kerval {

// What reading a file gave: its text, or why there is none.
struct FileText {
  std::string text;
  std::string refusal;  // why the file was not read, as words after its name ("is a FIFO, not a
                        // file"); empty when it was
  int error = 0;        // the errno of a failed open or read; 0 when it was another refusal
};

// Why a file of this mode (st_mode) is not read or written as a file of results ("is a FIFO,
// not a file"); empty for a regular file.
std::string kind_refusal(unsigned mode);

// Why a file larger than `largest` bytes is not read ("is larger than 256 MiB, ...").
std::string size_refusal(std::size_t largest);

// Reads the whole regular file `path`, at most `largest` bytes. A directory, a device, a FIFO
// or a socket is refused at once, before a byte is read: a FIFO without a writer would wait for
// good, and a device like /dev/zero never ends.
FileText read_regular_file(const std::string& path, std::size_t largest);

}  // namespace kerval
