// The terminal's text view: what changed on the screen's text layer, as plain lines.
#include <array>
#include <string>

#include "terminal_backend.hpp"
#include "text.hpp"

namespace kerval {

namespace {

// The rows as last written, so that only a changed row is written again.
std::array<std::string, text_rows> written_rows;

}  // namespace

void write_text_view() {
  std::string lines;
  for (int row = 1; row <= text_rows; ++row) {
    std::string text(shadow_row(row));
    text.erase(text.find_last_not_of(' ') + 1);
    for (char& c : text) {
      if (c < ' ' || c > '~') c = ' ';
    }
    if (text == written_rows[row - 1]) continue;
    written_rows[row - 1] = text;
    if (!text.empty()) lines += text + "\r\n";
  }
  write_to_terminal(lines);
}

}  // namespace kerval
