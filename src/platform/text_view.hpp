// The screen described in plain words beside the picture, for screen readers and text terminals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kerval {

// What a block of the description is; readers choose by this, never by the heading's words.
enum class TextBlockKind : std::uint8_t { Screen, Games, Keys, Board, Figures, Verdict };

// The kind as the page's JSON names it: "screen", "games", "keys", "board", "figures",
// "verdict".
std::string_view text_block_kind_name(TextBlockKind kind);

// A table of the description: headers for its columns and rows, a cell for each. A cell's
// text up to its first ", " is its value (a count); the rest are notes on it.
struct TextTable {
  std::string caption;                          // e.g. "Board"
  std::vector<std::string> column_headers;      // e.g. "A" .. "H"
  std::vector<std::string> row_headers;         // top row first, as labelled: "8" .. "1"
  std::vector<std::vector<std::string>> cells;  // cells[row][column], same order
};

// One part of the description: a heading, plain lines, and a table where it has one.
struct TextBlock {
  TextBlockKind kind;
  std::string heading;  // the words shown, e.g. "Screen", "Games", "Board", "Figures"
  std::vector<std::string> lines;
  TextTable table;  // no rows when the block has no table
  // The language of the words as a tag for a reader ("en", "ja", "zh-TW"); empty for the
  // player's (language_tag()). The Screen block's rows are the program's own English.
  std::string language{};
  // Beside each line, the same words in the player's language where they differ; empty
  // where they do not (the Screen block's fixed texts, e.g. the prompt, get theirs here).
  std::vector<std::string> translations{};
};

// The screen described in words: the blocks as they stand now.
inline std::vector<TextBlock> text_view;

// What is new since the previous description (a new prompt, the keys echoed, the verdict),
// each line to be said once.
inline std::vector<std::string> text_view_news;

// Counts the descriptions written, so that a reader can tell a new one.
inline unsigned text_view_serial = 0;

// Set by the front end: writes text_view and text_view_news from the program's state. The
// platform calls it before it presents a changed screen (so every backend sees a description
// that matches the picture it shows).
inline void (*describe_screen)() = nullptr;

// A table cell's value, shown in the grid: its text up to the first ", " (the rest are notes).
std::string_view cell_value(std::string_view cell);

// The description as plain lines for a terminal: every block, tables as a grid of counts with
// column letters and row labels.
std::vector<std::string> text_view_lines();
std::vector<std::string> text_view_lines(const std::vector<TextBlock>& blocks);

// The description as JSON for the page (serial, the player's language as "lang", blocks with
// their "lang" and "translations", news); strings escaped.
std::string text_view_json();

// Code page 437 bytes as UTF-8, each byte the character its glyph shows; byte 0 reads as a
// space, as an untouched cell does.
std::string cp437_to_utf8(std::string_view text);

// The text layer as it stands: every row that is not blank, trimmed, as UTF-8, top row first.
std::vector<std::string> text_layer_lines();

// Writes the description when the screen changed and a describer is set; counts it.
void describe_changed_screen();

// No description, no news, no describer, the count at 0: as a new process has it.
void reset_text_view();

}  // namespace kerval
