// The text view of the menu and of a puzzle, built from the program's own state and texts.
#include "frontend/screen_description.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "board/board_geometry.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/play_texts.hpp"
#include "frontend/prompt.hpp"
#include "platform/platform.hpp"
#include "platform/translation.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {

namespace {

// False for Prompt::None as well as for the menu, so while the program is drawing only the text
// layer is described.
bool in_puzzle() {
  return dialogue_prompt == Prompt::Figure || dialogue_prompt == Prompt::Column ||
         dialogue_prompt == Prompt::Row || dialogue_prompt == Prompt::Verdict;
}

// A square as the board labels it, from its column and labelled row: "B3", "A0".
std::string square_name(Variant variant, int column, int labelled_row) {
  // Columns and labelled rows count from 1 but the label tables from 0. A 0, meaning not chosen
  // yet, would read before the table, so callers test is_placed first.
  const BoardGeometry& geometry = board_geometry(variant);
  return {geometry.column_letters[column - 1], geometry.row_labels[labelled_row - 1]};
}

std::string figure_name(Variant variant, int figure) {
  // TRANSLATORS: a figure by its number and its piece's name, "1 General".
  return fill(tr("%s %s"), {std::to_string(figure),
                            tr_context(variant_name(variant), roster(variant)[figure - 1].piece)});
}

// Both halves are needed: with the column typed and the row still awaited, a figure stands on no
// square yet and only its own line in the figures block tells the column.
bool is_placed(const PlacedFigure& placed) {
  return placed.column != 0 && placed.labelled_row != 0;
}

TextBlock games_block() {
  TextBlock block{TextBlockKind::Games, tr("Games"), {}, {}};
  for (Variant variant : all_variants)
    block.lines.push_back(std::string(game_screen(variant).menu_panel.key) + " - " +
                          variant_name_shown(variant));
  return block;
}

// A block of the program's own English lines, with their translations beside them.
TextBlock english_block(TextBlockKind kind, std::string heading, std::vector<std::string> lines);

// The menu's keys, in its own words.
TextBlock menu_keys_block() {
  return english_block(TextBlockKind::Keys, tr("Keys"), menu_key_lines());
}

TextBlock keys_block() {
  TextBlock block{TextBlockKind::Keys, tr("Keys"), {}, {}};
  if (echoed_keys[0] != 0)
    block.lines.push_back(fill(tr("Column %s"), {std::string(1, echoed_keys[0])}));
  if (echoed_keys[1] != 0)
    block.lines.push_back(fill(tr("Row %s"), {std::string(1, echoed_keys[1])}));
  return block;
}

// What one square holds: its count as drawn, then the player's figures and the solution's
// pieces on it.
std::string square_text(Variant variant, Square square) {
  const int figures = board_shape(variant).figures;
  const int count = count_grid(variant).at(square.column, square.row);
  std::string text = count >= 0 && count <= figures ? std::to_string(count) : "";
  const int labelled_row = grid_row_to_label_row(variant, square.row);
  for (int figure = 1; figure <= figures; ++figure) {
    const PlacedFigure& placed = player_placement[figure];
    if (is_placed(placed) && placed.column == square.column && placed.labelled_row == labelled_row)
      text += ", " + fill(tr("figure %s"), {figure_name(variant, figure)});
  }
  if (solution_shown)
    for (int figure = 1; figure <= figures; ++figure)
      if (hidden_placement[roster(variant)[figure - 1].slot] == square)
        text += ", " + fill(tr("solution %s"), {figure_name(variant, figure)});
  return text;
}

TextBlock board_block(Variant variant) {
  const BoardShape& shape = board_shape(variant);
  const BoardGeometry& geometry = board_geometry(variant);
  TextBlock block{TextBlockKind::Board, tr("Board"), {}, {}};
  if (solution_shown) block.lines.push_back(tr("The solution is shown on the board."));
  TextTable& table = block.table;
  table.caption = fill(tr("%s board"), {variant_name_shown(variant)});
  for (int column = 1; column <= shape.columns; ++column)
    table.column_headers.emplace_back(1, geometry.column_letters[column - 1]);
  for (int row = 1; row <= shape.rows; ++row) {
    table.row_headers.emplace_back(1, geometry.row_labels[grid_row_to_label_row(variant, row) - 1]);
    std::vector<std::string>& cells = table.cells.emplace_back();
    for (int column = 1; column <= shape.columns; ++column)
      cells.push_back(square_text(variant, {column, row}));
  }
  return block;
}

std::string figure_line(Variant variant, int figure) {
  const PlacedFigure& placed = player_placement[figure];
  const std::string name = figure_name(variant, figure);
  const bool chosen = figure == selected_figure &&
                      (dialogue_prompt == Prompt::Column || dialogue_prompt == Prompt::Row);
  if (is_placed(placed))
    return fill(tr("%s: placed at %s"),
                {name, square_name(variant, placed.column, placed.labelled_row)});
  if (!chosen) return fill(tr("%s: not placed"), {name});
  if (placed.column == 0) return fill(tr("%s: chosen"), {name});
  return fill(tr("%s: chosen, column %s"),
              {name, std::string(1, board_geometry(variant).column_letters[placed.column - 1])});
}

TextBlock figures_block(Variant variant) {
  TextBlock block{TextBlockKind::Figures, tr("Figures"), {}, {}};
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    block.lines.push_back(figure_line(variant, figure));
  return block;
}

const TextBlock* block_of_kind(const std::vector<TextBlock>& blocks, TextBlockKind kind) {
  const auto found = std::find_if(blocks.begin(), blocks.end(),
                                  [&](const TextBlock& block) { return block.kind == kind; });
  return found == blocks.end() ? nullptr : &*found;
}

// A line of box characters alone says nothing when read out; a letter of any script does.
bool says_something(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if ((c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')) return true;
    // UTF-8 lead bytes: all but those of U+2500 to U+25FF, the box and block characters.
    const bool box = c == 0xE2 && i + 1 < line.size() &&
                     (static_cast<unsigned char>(line[i + 1]) == 0x94 ||
                      static_cast<unsigned char>(line[i + 1]) == 0x95 ||
                      static_cast<unsigned char>(line[i + 1]) == 0x96 ||
                      static_cast<unsigned char>(line[i + 1]) == 0x97);
    if (c >= 0xC2 && !box) return true;
  }
  return false;
}

std::string without_spaces(std::string_view text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ') kept += c;
  return kept;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A fixed text's translation; empty where the catalogue has none.
std::string screen_translation(std::string_view text) {
  const std::string said = tr_context("screen", text);
  return said != text ? said : std::string();
}

// A fixed text of the screen in the player's language: the whole row or, where a row holds
// several (the menu's), each part between wider gaps; empty when no part has other words.
// The verdicts match by their letters, which the screen spaces out.
std::string screen_row_words(const std::string& row) {
  for (const auto& [spaced, words] :
       {std::pair{success_verdict, success_words}, std::pair{failure_verdict, failure_words}})
    if (without_spaces(row) == without_spaces(spaced)) return screen_translation(words);
  if (in_puzzle() && row == trimmed(play_prompt(dialogue_variant)))
    return trimmed(screen_translation(play_prompt(dialogue_variant)));
  std::string words;
  bool changed = false;
  for (std::size_t start = 0; start < row.size();) {
    std::size_t gap = row.find("  ", start);
    if (gap == std::string::npos) gap = row.size();
    const std::string part = row.substr(start, gap - start);
    const std::string said = tr_context("screen", part);
    changed = changed || said != part;
    if (!words.empty()) words += "  ";
    words += said;
    start = row.find_first_not_of(' ', gap);
    if (start == std::string::npos) break;
  }
  return changed ? words : std::string();
}

TextBlock screen_block() {
  TextBlock block{TextBlockKind::Screen, tr("Screen"), text_layer_lines(), {}};
  block.language = "en";
  for (const std::string& row : block.lines) block.translations.push_back(screen_row_words(row));
  return block;
}

TextBlock english_block(TextBlockKind kind, std::string heading, std::vector<std::string> lines) {
  TextBlock block{kind, std::move(heading), std::move(lines), {}};
  block.language = "en";
  for (const std::string& line : block.lines) block.translations.push_back(screen_row_words(line));
  return block;
}

// The verdict on text row 2 in words, not spaced out.
TextBlock verdict_block() {
  const bool success = without_spaces(shadow_row(2)) == without_spaces(success_verdict);
  return english_block(TextBlockKind::Verdict, tr("Verdict"),
                       {std::string(success ? success_words : failure_words)});
}

// The lines of a block of the new description that the same kind of block in the previous one
// did not hold (every line where it had no such block), each in the player's language where
// it has a translation beside it.
std::vector<std::string> new_lines(const std::vector<TextBlock>& before,
                                   const std::vector<TextBlock>& after, TextBlockKind kind) {
  std::vector<std::string> lines;
  const TextBlock* now = block_of_kind(after, kind);
  if (now == nullptr) return lines;
  const TextBlock* old = block_of_kind(before, kind);
  for (std::size_t i = 0; i < now->lines.size(); ++i) {
    const std::string& line = now->lines[i];
    const bool known =
        old != nullptr && std::find(old->lines.begin(), old->lines.end(), line) != old->lines.end();
    const bool translated = i < now->translations.size() && !now->translations[i].empty();
    if (!known && says_something(line)) lines.push_back(translated ? now->translations[i] : line);
  }
  return lines;
}

// What joins the next line of news to one that ends as `text` does: a space after Latin
// punctuation, nothing after the full stops, commas and marks of Chinese and Japanese, a space
// after Thai, which ends a phrase with a space alone; else a full stop and a space.
std::string_view phrase_separator(std::string_view text) {
  if (std::string_view(".!?,").find(text.back()) != std::string_view::npos) return " ";
  for (const std::string_view mark : {"\u3001", "\u3002", "\uFF0C", "\uFF01", "\uFF1F"})
    if (text.ends_with(mark)) return "";
  // Thai's letters are U+0E00 to U+0E7F: E0 B8 80 to E0 B9 BF in UTF-8.
  const std::size_t n = text.size();
  const bool thai = n >= 3 && static_cast<unsigned char>(text[n - 3]) == 0xE0 &&
                    (static_cast<unsigned char>(text[n - 2]) & 0xFE) == 0xB8;
  return thai ? " " : ". ";
}

// The news of one key as one line. Within a puzzle: the figure it changed, then the verdict
// and the solution's showing where it brought them (the keys echoed are in the figure's line
// already). On a new screen: what its keys do (the menu), else its text (a puzzle's prompt).
std::vector<std::string> news_between(const std::vector<TextBlock>& before,
                                      const std::vector<TextBlock>& after) {
  std::vector<std::string> parts;
  if (block_of_kind(before, TextBlockKind::Figures) != nullptr)
    parts = new_lines(before, after, TextBlockKind::Figures);
  for (const TextBlockKind kind : {TextBlockKind::Verdict, TextBlockKind::Board})
    for (const std::string& line : new_lines(before, after, kind)) parts.push_back(line);
  if (parts.empty() && block_of_kind(after, TextBlockKind::Games) != nullptr &&
      block_of_kind(before, TextBlockKind::Games) == nullptr)
    parts = new_lines(before, after, TextBlockKind::Keys);
  if (parts.empty()) parts = new_lines(before, after, TextBlockKind::Screen);
  if (parts.empty()) return {};
  std::string line;
  for (const std::string& part : parts) {
    if (!line.empty()) line += phrase_separator(line);
    line += part;
  }
  return {line};
}

}  // namespace

void describe_program_screen() {
  std::vector<TextBlock> blocks;
  blocks.push_back(screen_block());
  if (dialogue_prompt == Prompt::Menu) {
    blocks.push_back(games_block());
    blocks.push_back(menu_keys_block());
  }
  if (in_puzzle()) {
    const Variant variant = dialogue_variant;
    blocks.push_back(keys_block());
    blocks.push_back(board_block(variant));
    blocks.push_back(figures_block(variant));
    if (dialogue_prompt == Prompt::Verdict) blocks.push_back(verdict_block());
  }
  text_view_news = news_between(text_view, blocks);
  text_view = std::move(blocks);
}

}  // namespace kerval
