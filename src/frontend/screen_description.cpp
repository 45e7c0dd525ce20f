// The text view of the menu and of a puzzle, built from the program's own state and texts.
#include "frontend/screen_description.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "board/board.hpp"
#include "board/board_geometry.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/prompt.hpp"
#include "platform/platform.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {

namespace {

bool in_puzzle() {
  return dialogue_prompt == Prompt::Figure || dialogue_prompt == Prompt::Column ||
         dialogue_prompt == Prompt::Row || dialogue_prompt == Prompt::Verdict;
}

// A square as the board labels it, from its column and labelled row: "B3", "A0".
std::string square_name(Variant variant, int column, int labelled_row) {
  const BoardGeometry& geometry = board_geometry(variant);
  return {geometry.column_letters[column - 1], geometry.row_labels[labelled_row - 1]};
}

std::string figure_name(Variant variant, int figure) {
  return std::to_string(figure) + " " + std::string(roster(variant)[figure - 1].piece);
}

bool is_placed(const PlacedFigure& placed) {
  return placed.column != 0 && placed.labelled_row != 0;
}

TextBlock games_block() {
  TextBlock block{TextBlockKind::Games, "Games", {}, {}};
  for (Variant variant : all_variants)
    block.lines.push_back(std::string(game_screen(variant).menu_panel.key) + " - " +
                          variant_name(variant));
  return block;
}

TextBlock keys_block() {
  TextBlock block{TextBlockKind::Keys, "Keys", {}, {}};
  if (echoed_keys[0] != 0) block.lines.push_back(std::string("Column ") + echoed_keys[0]);
  if (echoed_keys[1] != 0) block.lines.push_back(std::string("Row ") + echoed_keys[1]);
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
      text += ", figure " + figure_name(variant, figure);
  }
  if (solution_shown)
    for (int figure = 1; figure <= figures; ++figure)
      if (hidden_placement[roster(variant)[figure - 1].slot] == square)
        text += ", solution " + figure_name(variant, figure);
  return text;
}

TextBlock board_block(Variant variant) {
  const BoardShape& shape = board_shape(variant);
  const BoardGeometry& geometry = board_geometry(variant);
  TextBlock block{TextBlockKind::Board, "Board", {}, {}};
  if (solution_shown) block.lines.emplace_back("The solution is shown on the board.");
  TextTable& table = block.table;
  table.caption = std::string(variant_name(variant)) + " board";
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
  std::string line = figure_name(variant, figure) + ": ";
  const bool chosen = figure == selected_figure &&
                      (dialogue_prompt == Prompt::Column || dialogue_prompt == Prompt::Row);
  if (is_placed(placed))
    return line + "placed at " + square_name(variant, placed.column, placed.labelled_row);
  if (!chosen) return line + "not placed";
  line += "chosen";
  if (placed.column != 0)
    line += std::string(", column ") + board_geometry(variant).column_letters[placed.column - 1];
  return line;
}

TextBlock figures_block(Variant variant) {
  TextBlock block{TextBlockKind::Figures, "Figures", {}, {}};
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
    block.lines.push_back(figure_line(variant, figure));
  return block;
}

const TextBlock* block_of_kind(const std::vector<TextBlock>& blocks, TextBlockKind kind) {
  const auto found = std::find_if(blocks.begin(), blocks.end(),
                                  [&](const TextBlock& block) { return block.kind == kind; });
  return found == blocks.end() ? nullptr : &*found;
}

// A line of box characters alone says nothing when read out.
bool says_something(const std::string& line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  });
}

// The lines of the new blocks that the previous description did not hold. The figures' state
// is news only while it changes within one puzzle; on a new screen its text lines say enough.
std::vector<std::string> news_between(const std::vector<TextBlock>& before,
                                      const std::vector<TextBlock>& after) {
  std::vector<std::string> news;
  for (const TextBlock& block : after) {
    const TextBlock* old = block_of_kind(before, block.kind);
    if (old == nullptr && block.kind != TextBlockKind::Screen &&
        block.kind != TextBlockKind::Keys && block.kind != TextBlockKind::Board)
      continue;
    for (const std::string& line : block.lines) {
      const bool known = old != nullptr &&
                         std::find(old->lines.begin(), old->lines.end(), line) != old->lines.end();
      if (!known && says_something(line)) news.push_back(line);
    }
  }
  return news;
}

}  // namespace

void describe_program_screen() {
  std::vector<TextBlock> blocks;
  blocks.push_back({TextBlockKind::Screen, "Screen", text_layer_lines(), {}});
  if (dialogue_prompt == Prompt::Menu) blocks.push_back(games_block());
  if (in_puzzle()) {
    const Variant variant = dialogue_variant;
    blocks.push_back(keys_block());
    blocks.push_back(board_block(variant));
    blocks.push_back(figures_block(variant));
  }
  text_view_news = news_between(text_view, blocks);
  text_view = std::move(blocks);
}

}  // namespace kerval
