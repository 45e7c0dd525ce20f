// The journal's storage, supplied by each backend beside backend.hpp: a file on the desktop,
// the page's local storage in the browser, memory in tests. Only ever appended to; nothing
// here rewrites or deletes it.
#pragma once

#include <string>
#include <string_view>

namespace kerval {

// Appends one whole line, given without its newline, in one write. False when it could not be
// kept; the platform has then told the player once in the program's run.
bool append_journal_line(std::string_view line);

// The journal as it stands, every byte of it; the results layer reads its lines
// (split_lines in results/journal.hpp).
struct JournalText {
  std::string text;
  std::string error;  // why the journal could not be read; empty when it could (or is absent)
};
JournalText read_journal_text();

// Where the journal is kept, as the player is told it ("" when there is no place for it).
std::string journal_place();

// A warning about the journal for the player: one line on standard error on the desktop, the
// notice beside the canvas on the page.
void warn_about_journal(std::string_view message);

// Tells the share text of a daily puzzle outside the screen: standard output on the desktop,
// the Share button's text on the page.
void show_share_text(std::string_view text);

}  // namespace kerval
