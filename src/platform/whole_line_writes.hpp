// The journal's appends cut into writes of whole lines: the same on every system but the write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kerval {

// The most one write of the journal takes: whole lines up to this many bytes (a longer line
// alone).
inline constexpr std::size_t largest_journal_write = std::size_t{1} << 16;

// What write_whole_lines kept, and the error that stopped it (a value-initialised one where
// none did).
template <typename Error>
struct WholeLineWrites {
  std::size_t kept = 0;
  Error error{};
};

// Writes LEAD (a newline that ends a cut last line, or nothing) and then LINES, each ended by a
// newline but perhaps the last, through write_once(text), which returns its error; whole lines
// a write. A short write leaves a cut line, which the reader skips and the next append steps
// over, and nothing more is written after it.
template <typename WriteOnce>
auto write_whole_lines(std::string lead, std::string_view lines, WriteOnce write_once) {
  using Error = decltype(write_once(std::string_view{}));
  WholeLineWrites<Error> result;
  auto line_end = [&lines](std::size_t from) {
    const std::size_t newline = lines.find('\n', from);
    return newline == std::string_view::npos ? lines.size() : newline + 1;
  };
  std::string chunk = std::move(lead);
  while (!lines.empty() && result.error == Error{}) {
    std::size_t taken = line_end(0);
    std::size_t count = 1;
    for (std::size_t next;
         taken < lines.size() && (next = line_end(taken)) <= largest_journal_write; taken = next)
      ++count;
    chunk.append(lines.substr(0, taken));
    result.error = write_once(std::string_view(chunk));
    if (result.error == Error{}) result.kept += count;
    lines.remove_prefix(taken);
    chunk.clear();
  }
  return result;
}

}  // namespace kerval
