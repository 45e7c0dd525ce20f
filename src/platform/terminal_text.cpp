// The terminal's text view: a new screen written whole as plain lines, and after that only the
// news of each description, one line a key, so that a screen reader says each thing once. No
// cursor movement; lines wrapped at spaces to the terminal's width, and more of them than the
// terminal has rows left shown a page at a time, so that none scrolls away unread.
#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_backend.hpp"
#include "platform/text_view.hpp"
#include "platform/text_width.hpp"
#include "platform/translation.hpp"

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

// A line as the terminal rows get it: any control byte shown as '?', so that nothing in it can
// move the cursor or change the terminal's state; longer than the terminal is wide, broken at
// a space and carried on indented under it.
void append_line(std::deque<std::string>& out, std::string_view line, std::size_t columns) {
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
    out.push_back(text.substr(0, cut));
    text = std::string(indent, ' ') + text.substr(text.find_first_not_of(' ', cut));
  }
  out.push_back(std::move(text));
}

// The rows written since the player last typed, which may not have been read yet; the rows
// waiting behind the more line, and whether it stands on the terminal's last row.
int unread_rows = 0;
std::deque<std::string> held_rows;
bool more_shown = false;

std::string more_words() { return tr("-- more: Space --"); }

// The more line overwritten with spaces, plain bytes that every terminal takes, the cursor
// back at the start of its row.
std::string more_erased() { return '\r' + std::string(display_width(more_words()), ' ') + '\r'; }

// Writes the rows held, as many as leave every unread one on the screen (the last row keeps the
// cursor); where some are left, the more line after them. Each row ends in a line feed, which
// the terminal's output processing sends as carriage return and line feed.
void write_held_rows(int rows) {
  std::string out = more_shown ? more_erased() : "";
  more_shown = false;
  std::size_t room =
      rows > 1 ? static_cast<std::size_t>(std::max(rows - 1 - unread_rows, 0)) : held_rows.size();
  if (held_rows.size() > room) more_shown = true;
  for (; room > 0 && !held_rows.empty(); --room, ++unread_rows) {
    out += held_rows.front();
    out += '\n';
    held_rows.pop_front();
  }
  if (more_shown) out += more_words();
  if (!write_to_terminal(out)) terminal_end_program();
}

}  // namespace

void restart_text_view() { written_outline.clear(); }

void write_text_view(int columns, int rows) {
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 80;
  std::vector<std::string> now = outline();
  const bool new_screen = now != written_outline;
  if (new_screen) {
    written_outline = std::move(now);
    // What the screen before left unwritten belongs to it: the new screen stands in its place.
    held_rows.clear();
    held_rows.emplace_back();
    for (const std::string& line : text_view_lines(blocks_written()))
      append_line(held_rows, line, width);
  } else {
    for (const std::string& line : text_view_news) append_line(held_rows, line, width);
  }
  // A new screen takes the more line's place at once; news wait their turn behind it.
  if (new_screen || !more_shown) write_held_rows(rows);
}

void write_text_lines(std::string_view text, int columns, int rows) {
  const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 80;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    append_line(held_rows, text.substr(0, end), width);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (!more_shown) write_held_rows(rows);
}

void text_view_typed() { unread_rows = 0; }

bool text_view_waits() { return more_shown; }

void text_view_go_on(int rows) {
  unread_rows = 0;
  write_held_rows(rows);
}

void end_text_view() {
  if (more_shown) write_to_terminal(more_erased());
  more_shown = false;
  held_rows.clear();
}

}  // namespace kerval
