// The terminal's text view: a new screen written whole as plain lines, and after that only the
// news of each description, one line a key, so that a screen reader says each thing once. No
// cursor movement; lines wrapped at spaces to the terminal's width.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_backend.hpp"
#include "platform/text_view.hpp"

namespace kerval {

namespace {

// The description last written whole: its blocks' headings, plain lines and table values.
std::vector<std::string> written_outline;

// What makes a screen new: other blocks, another board's counts, the solution shown. The
// figures' state, the keys echoed, the verdict and the text rows are not: they change within a
// puzzle, and the news say it.
std::vector<std::string> outline() {
  std::vector<std::string> parts;
  for (const TextBlock& block : text_view) {
    if (block.kind == TextBlockKind::Verdict || block.kind == TextBlockKind::Screen) continue;
    parts.push_back(block.heading);
    if (block.kind == TextBlockKind::Figures || block.kind == TextBlockKind::Keys) continue;
    for (const std::string& line : block.lines) parts.push_back(line);
    for (const auto& row : block.table.cells)
      for (const std::string& cell : row) parts.emplace_back(cell_value(cell));
  }
  return parts;
}

// The blocks a new screen is written with: the menu said once, as its games and keys, without
// the rows of its screen that show the same; no heading over nothing.
std::vector<TextBlock> blocks_written() {
  const bool menu = std::any_of(text_view.begin(), text_view.end(), [](const TextBlock& block) {
    return block.kind == TextBlockKind::Games;
  });
  std::vector<TextBlock> blocks;
  for (const TextBlock& block : text_view)
    if ((!menu || block.kind != TextBlockKind::Screen) &&
        (!block.lines.empty() || !block.table.cells.empty()))
      blocks.push_back(block);
  return blocks;
}

// Characters, not bytes: what a terminal column counts.
std::size_t width_of(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A line as the terminal gets it: any control byte shown as '?', so that nothing in it can
// move the cursor or change the terminal's state; longer than the terminal is wide, broken at
// a space and carried on indented under it; each part ended by a line feed, which the
// terminal's output processing sends as carriage return and line feed.
void append_line(std::string& out, const std::string& line, std::size_t columns) {
  std::string text;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte < ' ' || byte == 0x7f ? '?' : c;
  }
  const std::size_t indent = std::min(text.find_first_not_of(' '), text.size()) + 2;
  while (columns > indent + 8 && width_of(text) > columns) {
    // The last space that leaves the part within the width (bytes past it are the same
    // characters or more).
    std::size_t cut = text.rfind(' ', columns);
    if (cut == std::string::npos || cut < indent) break;
    out += text.substr(0, cut);
    out += '\n';
    text = std::string(indent, ' ') + text.substr(text.find_first_not_of(' ', cut));
  }
  out += text;
  out += '\n';
}

}  // namespace

void restart_text_view() { written_outline.clear(); }

void write_text_view(int columns) {
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 80;
  std::string out;
  std::vector<std::string> now = outline();
  if (now != written_outline) {
    written_outline = std::move(now);
    out += '\n';
    for (const std::string& line : text_view_lines(blocks_written())) append_line(out, line, width);
  } else {
    for (const std::string& line : text_view_news) append_line(out, line, width);
  }
  if (!write_to_terminal(out)) terminal_end_program();
}

}  // namespace kerval
