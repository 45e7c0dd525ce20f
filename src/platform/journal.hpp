// The player's journal of results as the platform keeps it: a file on the desktop, the page's
// local storage in the browser. Only ever appended to; nothing here rewrites or deletes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kerval {

// Appends one whole line, given without its newline, in one write. False when it could not be
// kept; the platform has then told the player once in the program's run.
bool append_journal_line(std::string_view line);

// Every line of the journal as it stands, without newlines; a last line cut short is one too.
struct JournalLines {
  std::vector<std::string> lines;
  std::string error;  // why the journal could not be read; empty when it could (or is absent)
};
JournalLines read_journal_lines();

// The lines of a text: split at newlines, a carriage return before one dropped, a last line
// without its newline kept.
std::vector<std::string> split_lines(std::string_view text);

// Where the journal is kept, as the player is told it ("" when there is no place for it).
std::string journal_place();

// A warning about the journal for the player: one line on standard error on the desktop, the
// notice beside the canvas on the page.
void warn_about_journal(std::string_view message);

// Tells the share text of a daily puzzle outside the screen: standard output on the desktop,
// the Share button's text on the page.
void show_share_text(std::string_view text);

}  // namespace kerval
