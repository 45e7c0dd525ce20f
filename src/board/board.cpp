// Building and clearing the board model's tables, and its coordinate conversions.
#include "board/board.hpp"

#include "board/board_geometry.hpp"

namespace kerval {

namespace {

// The count runs on from one column to the next, so on an 8x8 board column 1 holds 101 to 108 and
// column 2 starts at 109.
void number_column_by_column(SquareNumberTable& table) {
  int n = 100;
  for (int c = 1; c <= table.columns; ++c)
    for (int g = 1; g <= table.rows; ++g) table.at(c, g) = ++n;
}

// On the 9x10 board grid row 1 holds 101 to 109 and row 2 starts at 110.
void number_row_by_row(SquareNumberTable& table) {
  int n = 100;
  for (int g = 1; g <= table.rows; ++g)
    for (int c = 1; c <= table.columns; ++c) table.at(c, g) = ++n;
}

// Touches on-board squares only; the padding round them keeps whatever it holds.
void clear(CountGrid& grid) {
  for (int c = 1; c <= grid.columns; ++c)
    for (int g = 1; g <= grid.rows; ++g) grid.at(c, g) = 0;
}

}  // namespace

void build_square_numbers() {
  for (const GameBoard& game : game_boards) {
    if (game.numbering == Numbering::RowByRow)
      number_row_by_row(*game.square_numbers);
    else
      number_column_by_column(*game.square_numbers);
  }
}

// A grid that neighbouring rows share (Chess and Makruk) is cleared once.
void clear_count_grids() {
  const CountGrid* cleared = nullptr;
  for (const GameBoard& game : game_boards) {
    // Only the row before is compared, so games sharing a grid must be neighbours in game_boards
    // to be cleared once; apart, they would just repeat the work.
    if (game.count_grid != cleared) clear(*game.count_grid);
    cleared = game.count_grid;
  }
}

void reset_board_model() {
  for (const GameBoard& game : game_boards) {
    // Zeroes the padding too, unlike clear(), and leaves columns and rows as they are.
    game.square_numbers->entries = {};
    game.count_grid->entries = {};
  }
  hidden_placement = {};
  player_placement = {};
  selected_figure = 0;
}

void set_colour_settings() {
  cell_fill_colour = 1;
  label_colour = 7;
  entry_colour = 7;
  icon_colour = 7;
  grid_colour = 7;
  board_colour = 6;
  light_square_colour = 3;
  palace_colour = 13;
  river_colour = 9;
}

// With 10 rows, label 1 gives grid row 10 and label 10 gives row 1; a label of 0, meaning not
// given, gives 11, off the board.
int label_row_to_grid_row(Variant variant, int labelled_row) {
  return board_shape(variant).rows + 1 - labelled_row;
}

// The same reflection read the other way.
int grid_row_to_label_row(Variant variant, int grid_row) {
  return label_row_to_grid_row(variant, grid_row);
}

Pixel cell_origin(Variant variant, int column, int row) {
  const BoardGeometry& board = board_geometry(variant);
  return {board.left + square_size * (column - 1), board.top + square_size * (row - 1)};
}

std::string game_names_joined(std::string_view last_join, GameNames names) {
  const std::string separator = tr(", ");
  std::string joined;
  for (std::size_t i = 0; i < variant_count; ++i) {
    // Each join goes before its name: none at index 0, last_join only at the final index.
    if (i != 0) joined += i + 1 == variant_count ? std::string(last_join) : separator;
    joined += names == GameNames::Shown ? variant_name_shown(all_variants[i])
                                        : std::string(variant_name(all_variants[i]));
  }
  return joined;
}

std::string variant_name_shown(Variant variant) { return tr(variant_name(variant)); }

}  // namespace kerval
