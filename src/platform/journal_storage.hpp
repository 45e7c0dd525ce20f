// The journal's storage, supplied by each backend beside backend.hpp: a file on the desktop,
// the page's local storage in the browser, memory in tests. Only ever appended to; nothing
// here rewrites or deletes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kerval {

// Appends whole lines, each ending in a newline, as whole lines: another program's lines never
// come between the parts of one. How many were kept, from the first; when not all, the
// platform has told the player once in the program's run.
std::size_t append_journal_lines(std::string_view lines);

// Appends one line, given without its newline; false when it could not be kept.
inline bool append_journal_line(std::string_view line) {
  return append_journal_lines(std::string(line) + "\n") == 1;
}

// Holds the journal for an import, from reading it to the last line appended, against the
// imports and appends of other programs, so that of two imports at once the second sees what
// the first took. This program's own reads and appends go on meanwhile. A storage that
// cannot be held goes on without: a result twice is still one result.
void hold_journal();
void let_go_of_journal();

// The journal held for as long as it lives.
struct JournalHold {
  JournalHold() { hold_journal(); }
  ~JournalHold() { let_go_of_journal(); }
  JournalHold(const JournalHold&) = delete;
  JournalHold& operator=(const JournalHold&) = delete;
};

// The largest journal, or file to import, that is read: about 3.5 million results, a puzzle
// a minute for seven years. A larger one is refused whole, so that no file can take the
// program's memory.
inline constexpr std::size_t largest_journal_text = std::size_t{256} << 20;

// The journal's text as it stands; a last line cut short is in it too.
struct JournalText {
  std::string text;
  std::string error;  // why the journal could not be read; empty when it could (or is absent)
};
JournalText read_journal_text();

// Where the journal is kept, as the player is told it, escaped ("" when there is no place for
// it).
std::string journal_place();

// Why there is no place for the journal, in the player's language ("" when there is one):
// the system's own reason, for a warning that the results are not kept.
std::string journal_place_problem();

// A warning about the journal for the player: one line on standard error on the desktop, the
// notice beside the canvas on the page.
void warn_about_journal(std::string_view message);

// Tells the share text of a daily puzzle outside the screen: standard output beside the window,
// the line under the picture in the terminal, the Share button's text on the page.
void show_share_text(std::string_view text);

}  // namespace kerval
