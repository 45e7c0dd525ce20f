// The description of the screen: the text layer read out, and the description as terminal
// lines and as JSON.
#include "platform/text_view.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/font_cp437.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"
#include "platform/text_width.hpp"
#include "platform/translation.hpp"

namespace kerval {

namespace {

// Three bytes are the longest form written, enough for the 16-bit code points cp437_to_utf8 passes
// in. For example 0xE9 becomes C3 A9: the top bits 0xE9 >> 6 = 3 go into the lead byte, the low
// six, 0x29, into the next.
void append_utf8(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | point >> 6);
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | point >> 12);
    out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

void pad_to(std::string& out, std::string_view text, std::size_t width) {
  out += padded_to_width(text, width, true);
}

// Works in two passes, since a column's width is known only once its header and every cell under
// it are measured. Widths are display widths, not byte counts, so that translated headers still
// line up.
void append_table_lines(std::vector<std::string>& out, const TextTable& table) {
  std::size_t label_width = 0;
  for (const std::string& header : table.row_headers)
    label_width = std::max(label_width, display_width(header));
  std::vector<std::size_t> widths;
  for (const std::string& header : table.column_headers) widths.push_back(display_width(header));
  // The column headers decide how many columns there are: cells past the last header are neither
  // measured nor written, and a row may also be shorter.
  for (const auto& row : table.cells)
    for (std::size_t column = 0; column < row.size() && column < widths.size(); ++column)
      widths[column] = std::max(widths[column], display_width(cell_value(row[column])));
  std::string line = "  " + std::string(label_width, ' ');
  for (std::size_t column = 0; column < widths.size(); ++column) {
    line += ' ';
    pad_to(line, table.column_headers[column], widths[column]);
  }
  out.push_back(line);
  // Notes are gathered while the grid is written and added after its last row, so that they don't
  // break up the rows.
  std::vector<std::string> notes;
  for (std::size_t row = 0; row < table.cells.size(); ++row) {
    const std::string label = row < table.row_headers.size() ? table.row_headers[row] : "";
    line = "  ";
    pad_to(line, label, label_width);
    for (std::size_t column = 0; column < widths.size(); ++column) {
      // A short row is filled with empty cells, which keeps the later columns in place.
      const std::string_view cell =
          column < table.cells[row].size() ? std::string_view(table.cells[row][column]) : "";
      line += ' ';
      pad_to(line, cell_value(cell), widths[column]);
      // The value is shorter than the cell only where a ", " was found. A cell "3, marked" in
      // column B of the row labelled 5 shows 3 in the grid and adds the note "  B5: 3, marked".
      if (cell_value(cell).size() < cell.size())
        notes.push_back("  " + table.column_headers[column] + label + ": " + std::string(cell));
    }
    out.push_back(line);
  }
  out.insert(out.end(), notes.begin(), notes.end());
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8_sequence(std::string_view text) {
  // Reads 0 past the end, which is outside every continuation range, so a sequence cut short is
  // rejected without a length check of its own.
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
  };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) low = 0xA0;   // no overlong forms
  if (lead == 0xED) high = 0x9F;  // no surrogates
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  // Only the second byte has a range that depends on the lead: E0 80 fails here because 80 is
  // below A0. The bytes after it take the full 80 to BF.
  if (length == 0 || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// A JSON string that is also safe inside a page's script: controls, quotes and the HTML
// specials escaped, and any malformed UTF-8 replaced by U+FFFD.
void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8_sequence(text.substr(i));
      const std::string_view sequence = text.substr(i, length);
      if (length == 0) {
        out += "\\ufffd";
      } else if (sequence == "\u2028" || sequence == "\u2029") {
        out += sequence == "\u2028" ? "\\u2028" : "\\u2029";
      } else {
        out += sequence;
      }
      // A malformed byte has length 0 and must still be stepped over, or the loop would never end.
      // Only that one byte is skipped: E2 82 followed by A gives two replacement escapes and then
      // A.
      i += std::max<std::size_t>(length, 1);
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || c == '<' || c == '>' || c == '&') {
      constexpr char hex_digits[] = "0123456789abcdef";
      out += "\\u00";
      out += hex_digits[c >> 4];
      out += hex_digits[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

// A JSON array of the items, each written by `append_item`.
template <class Items, class AppendItem>
void append_json_array(std::string& out, const Items& items, AppendItem append_item) {
  // The comma goes before every item but the first, so an empty list gives [] and no comma is left
  // at the end.
  out += '[';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += ',';
    append_item(out, items[i]);
  }
  out += ']';
}

void append_json_strings(std::string& out, const std::vector<std::string>& texts) {
  append_json_array(out, texts, append_json_string);
}

// The name of an object's next member, with what comes before it: the object's opening brace
// for the first, a comma for any other.
void append_json_member(std::string& out, const char* name, bool first = false) {
  // Opens the brace but never closes it: the caller adds the '}' after its last member. The name
  // is written unescaped, so it must be a plain literal.
  out += first ? "{\"" : ",\"";
  out += name;
  out += "\":";
}

// The same with the member's value, written by append_value.
template <class Value, class AppendValue>
void append_json_member(std::string& out, const char* name, const Value& value,
                        AppendValue append_value, bool first = false) {
  append_json_member(out, name, first);
  append_value(out, value);
}

void append_json_table(std::string& out, const TextTable& table) {
  // No rows means no table, even if a caption or headers are set; a reader of the JSON has to
  // expect null here.
  if (table.cells.empty()) {
    out += "null";
    return;
  }
  append_json_member(out, "caption", table.caption, append_json_string, true);
  append_json_member(out, "columns", table.column_headers, append_json_strings);
  append_json_member(out, "rows", table.row_headers, append_json_strings);
  append_json_member(out, "cells");
  append_json_array(out, table.cells, append_json_strings);
  out += '}';
}

}  // namespace

std::string_view text_block_kind_name(TextBlockKind kind) {
  switch (kind) {
    case TextBlockKind::Screen: return "screen";
    case TextBlockKind::Games: return "games";
    case TextBlockKind::Keys: return "keys";
    case TextBlockKind::Board: return "board";
    case TextBlockKind::Figures: return "figures";
    case TextBlockKind::Verdict: return "verdict";
  }
  // Reached only by a value outside the enumerators. With no default case in the switch, compilers
  // can warn when a new kind has no name.
  return "";
}

// Without a ", " find returns npos and substr keeps the whole cell. The result is a view into the
// caller's text, so it must not outlive it.
std::string_view cell_value(std::string_view cell) { return cell.substr(0, cell.find(", ")); }

std::vector<std::string> text_view_lines() { return text_view_lines(text_view); }

std::vector<std::string> text_view_lines(const std::vector<TextBlock>& blocks) {
  std::vector<std::string> out;
  for (const TextBlock& block : blocks) {
    out.push_back(block.heading);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
      out.push_back("  " + block.lines[i]);
      // The translations may be fewer than the lines, or empty for a line that needs none;
      // otherwise the translation follows directly under its line.
      if (i < block.translations.size() && !block.translations[i].empty())
        out.push_back("  " + block.translations[i]);
    }
    if (!block.table.cells.empty()) append_table_lines(out, block.table);
  }
  return out;
}

std::string text_view_json() {
  std::string out;
  append_json_member(out, "serial", true);
  // The serial is a bare number, so it is appended by hand after the member's name instead of
  // going through a string writer.
  out += std::to_string(text_view_serial);
  append_json_member(out, "lang", language_tag(), append_json_string);
  append_json_member(out, "blocks");
  append_json_array(out, text_view, [](std::string& json, const TextBlock& block) {
    append_json_member(json, "kind", text_block_kind_name(block.kind), append_json_string, true);
    append_json_member(json, "heading", block.heading, append_json_string);
    append_json_member(json, "lines", block.lines, append_json_strings);
    append_json_member(json, "table", block.table, append_json_table);
    // The block's own tag wins over the player's, so that rows in another language than the
    // player's are marked as such.
    append_json_member(json, "lang", block.language.empty() ? language_tag() : block.language,
                       append_json_string);
    append_json_member(json, "translations", block.translations, append_json_strings);
    json += '}';
  });
  append_json_member(out, "news", text_view_news, append_json_strings);
  out += '}';
  return out;
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The cast matters where char is signed: a byte such as 0x82 would otherwise be a negative
    // index into the table.
    const std::uint16_t point = font_cp437_code_points[static_cast<std::uint8_t>(c)];
    append_utf8(out, point == 0 ? ' ' : point);
  }
  return out;
}

std::vector<std::string> text_layer_lines() {
  std::vector<std::string> lines;
  for (int row = 1; row <= text_rows; ++row) {
    std::string_view text = shadow_row(row);
    // Byte 0 counts as blank because cp437_to_utf8 would turn it into a space. Trimming comes
    // before the conversion, while one byte is still one cell, and moves only the ends of the
    // view, leaving the shadow as it was.
    const auto blank = [](char c) { return c == ' ' || c == '\0'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (!text.empty()) lines.push_back(cp437_to_utf8(text));
  }
  return lines;
}

void describe_changed_screen() {
  // The flag is read here but not cleared, so a second call while it is still set describes the
  // screen and raises the serial again.
  if (!screen_changed || describe_screen == nullptr) return;
  describe_screen();
  ++text_view_serial;
}

void reset_text_view() {
  text_view.clear();
  text_view_news.clear();
  text_view_serial = 0;
  // With no describer set, describe_changed_screen does nothing until a front end sets one again.
  describe_screen = nullptr;
}

}  // namespace kerval
