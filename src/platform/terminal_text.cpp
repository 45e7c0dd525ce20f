// The terminal's text view: a new screen written whole as plain lines, and after that only the
// news of each description, so that a screen reader says each thing once. No cursor movement.
#include <string>
#include <vector>

#include "platform/terminal_backend.hpp"
#include "platform/text_view.hpp"

namespace kerval {

namespace {

// The description last written whole: its blocks' headings, plain lines and table values.
std::vector<std::string> written_outline;

// What makes a screen new: other blocks, another board's counts, the solution shown. The
// figures' state and the keys echoed are not: they change within a puzzle, and the news say it.
std::vector<std::string> outline() {
  std::vector<std::string> parts;
  for (const TextBlock& block : text_view) {
    parts.push_back(block.heading);
    if (block.kind == TextBlockKind::Figures || block.kind == TextBlockKind::Keys) continue;
    for (const std::string& line : block.lines) parts.push_back(line);
    for (const auto& row : block.table.cells)
      for (const std::string& cell : row) parts.emplace_back(cell_value(cell));
  }
  return parts;
}

// A line as the terminal gets it: any control byte shown as '?', so that nothing in it can
// move the cursor or change the terminal's state; then the line's end, which the terminal's
// output processing sends as carriage return and line feed.
void append_line(std::string& out, const std::string& line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < ' ' || byte == 0x7f ? '?' : c;
  }
  out += '\n';
}

}  // namespace

void restart_text_view() { written_outline.clear(); }

void write_text_view() {
  std::string out;
  std::vector<std::string> now = outline();
  if (now != written_outline) {
    written_outline = std::move(now);
    out += '\n';
    for (const std::string& line : text_view_lines()) append_line(out, line);
  } else {
    for (const std::string& line : text_view_news) append_line(out, line);
  }
  if (!write_to_terminal(out)) terminal_end_program();
}

}  // namespace kerval
