// The board model: games, boards, square numbers, count grids, placements.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/board_geometry.hpp"
#include "board/colour_settings.hpp"
#include "platform/translation.hpp"

namespace kerval {

// The four games, in menu order.
enum class Variant { Chess, Makruk, Xiangqi, Shogi };

// Every game in menu order. A new game is one more enumerator here and one more entry in this
// list; every table with a row per game is then a compile error until it has its row.
inline constexpr std::array all_variants = {Variant::Chess, Variant::Makruk, Variant::Xiangqi,
                                            Variant::Shogi};

// How many games there are: the size of every table with a row per game.
inline constexpr std::size_t variant_count = all_variants.size();

// A game's row is found by its enumerator's value, so the list must hold them in order.
constexpr bool variants_listed_in_order() {
  for (std::size_t i = 0; i < variant_count; ++i)
    if (static_cast<std::size_t>(all_variants[i]) != i) return false;
  return true;
}
static_assert(variants_listed_in_order(), "all_variants lists the games in enumerator order");

// The size of a game's board and how many puzzle pieces (figures) it hides.
struct BoardShape {
  int columns;
  int rows;
  int figures;
};

// A square as (column, grid row), both from 1; column 1 is "A", grid row 1 the top row.
struct Square {
  std::int32_t column = 0;
  std::int32_t row = 0;
  friend bool operator==(const Square&, const Square&) = default;
};

// One signed 32-bit entry per square of a board shape, indexed at(column, grid row) from 1.
// Rows and columns are padded to the largest board so that a look-up is a plain index.
struct BoardEntries {
  int columns;
  int rows;
  std::array<std::array<std::int32_t, 11>, 10> entries{};
  std::int32_t& at(int column, int row) { return entries[column][row]; }
  std::int32_t at(int column, int row) const { return entries[column][row]; }
};

// Square numbers, from 101; generation tests the differences between them.
struct SquareNumberTable : BoardEntries {};

// How many hidden pieces attack each square.
struct CountGrid : BoardEntries {};

// Chess and Makruk share the 8x8 table and grid.
inline SquareNumberTable square_numbers_8x8{{8, 8}};
inline SquareNumberTable square_numbers_xiangqi{{9, 10}};
inline SquareNumberTable square_numbers_shogi{{9, 9}};
inline CountGrid count_grid_8x8{{8, 8}};
inline CountGrid count_grid_xiangqi{{9, 10}};
inline CountGrid count_grid_shogi{{9, 9}};

// How a board's squares are numbered from 101: down each column in turn, or along each row.
enum class Numbering { ColumnByColumn, RowByRow };

// What the board model knows of a game: its name (for messages, measurements and test names),
// its board's shape, the square-number table and count grid that serve it, the order of its
// square numbers, and where its board stands on the screen with its labels and marks. Games
// on boards of one shape share the table and the grid.
struct GameBoard {
  const char* name;
  BoardShape shape;
  SquareNumberTable* square_numbers;
  CountGrid* count_grid;
  Numbering numbering;
  BoardGeometry geometry;
};

// One row per game, in menu order.
// clang-format off
inline constexpr auto game_boards = std::to_array<GameBoard>({
    {tr_noop("Chess"),   {8, 8, 5},  &square_numbers_8x8,     &count_grid_8x8,     Numbering::ColumnByColumn,
     {160, 80, "ABCDEFGH",  "12345678",   true,  {}}},
    {tr_noop("Makruk"),  {8, 8, 4},  &square_numbers_8x8,     &count_grid_8x8,     Numbering::ColumnByColumn,
     {160, 80, "ABCDEFGH",  "12345678",   false, {}}},
    {tr_noop("Xiangqi"), {9, 10, 5}, &square_numbers_xiangqi, &count_grid_xiangqi, Numbering::RowByRow,
     {140, 40, "ABCDEFGHI", "1234567890", false, xiangqi_marks}},
    {tr_noop("Shogi"),   {9, 9, 5},  &square_numbers_shogi,   &count_grid_shogi,   Numbering::ColumnByColumn,
     {140, 60, "ABCDEFGHI", "123456789",  false, {}}},
});
// clang-format on
static_assert(game_boards.size() == variant_count, "one row per game");

// The most figures a game hides: the length of the player's placement and of every list that
// holds a game's figures.
inline constexpr int most_figures = [] {
  int most = 0;
  for (const GameBoard& game : game_boards)
    most = game.shape.figures > most ? game.shape.figures : most;
  return most;
}();

// A game's name, for messages, measurements and test names, and as the journal writes it.
constexpr const char* variant_name(Variant variant) {
  return game_boards[static_cast<std::size_t>(variant)].name;
}

// A game's name in the player's language, for what is shown or said around the screens.
std::string variant_name_shown(Variant variant);

// How game_names_joined names each game: as a journal line writes it, or in the player's
// language.
enum class GameNames : std::uint8_t { Written, Shown };

// Every game's name in menu order, the names apart by the player's list separator (tr(", "))
// and the last two joined by `last_join`: with " or ", "Chess, Makruk, Xiangqi or Shogi".
std::string game_names_joined(std::string_view last_join, GameNames names);

// The size of a game's board and how many figures it hides.
constexpr const BoardShape& board_shape(Variant variant) {
  return game_boards[static_cast<std::size_t>(variant)].shape;
}

// Whether each game's list from entries_of(variant) holds one entry per figure of that game, as
// the rosters and their icons must.
template <class EntriesOf>
constexpr bool one_entry_per_figure(EntriesOf entries_of) {
  for (Variant variant : all_variants)
    if (entries_of(variant).size() != static_cast<std::size_t>(board_shape(variant).figures))
      return false;
  return true;
}

// Where a game's board stands on the screen, its label characters and its marks.
constexpr const BoardGeometry& board_geometry(Variant variant) {
  return game_boards[static_cast<std::size_t>(variant)].geometry;
}

// The table and the grid that serve a game.
inline SquareNumberTable& square_numbers(Variant variant) {
  return *game_boards[static_cast<std::size_t>(variant)].square_numbers;
}
inline CountGrid& count_grid(Variant variant) {
  return *game_boards[static_cast<std::size_t>(variant)].count_grid;
}

// Fills the square-number tables of every game, each in its game's numbering.
void build_square_numbers();

// Every on-board count of every game's grid back to 0.
void clear_count_grids();

// The slots of a solution: one per piece role across the games, numbered 1 to slot_count (the
// rosters name each figure's; puzzle_games.hpp checks them against this).
inline constexpr int slot_count = 7;

// The solution, by slot.
struct HiddenPlacement {
  std::array<Square, slot_count> slots{};
  Square& operator[](int slot) { return slots[slot - 1]; }
  const Square& operator[](int slot) const { return slots[slot - 1]; }
};
inline HiddenPlacement hidden_placement;

// The player's answer: per figure (1 to most_figures) a column and a labelled row, 0 meaning
// not given.
struct PlacedFigure {
  std::int32_t column = 0;
  std::int32_t labelled_row = 0;
  friend bool operator==(const PlacedFigure&, const PlacedFigure&) = default;
};
struct PlayerPlacement {
  std::array<PlacedFigure, most_figures> figures{};
  PlacedFigure& operator[](int figure) { return figures[figure - 1]; }
  const PlacedFigure& operator[](int figure) const { return figures[figure - 1]; }
  friend bool operator==(const PlayerPlacement&, const PlayerPlacement&) = default;
};
inline PlayerPlacement player_placement;

// The figure chosen last at the figure prompt; the column and row keys that follow are its.
inline int selected_figure = 0;

// Every variable above as a new process has it: placements cleared, no figure chosen, count
// grids and square numbers all 0 (build_square_numbers fills the numbers again).
void reset_board_model();

// The grid row of a labelled row d, counted from the bottom: rows + 1 - d.
int label_row_to_grid_row(Variant variant, int labelled_row);

// The labelled row of grid row g: rows + 1 - g.
int grid_row_to_label_row(Variant variant, int grid_row);

// A pixel position on the screen.
struct Pixel {
  int x;
  int y;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The top-left pixel of square (column, grid row), on its grid lines.
Pixel cell_origin(Variant variant, int column, int row);

}  // namespace kerval
