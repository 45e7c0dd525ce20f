// The board model: games, boards, square numbers, count grids, placements, colour settings.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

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
// its board's shape, the square-number table and count grid that serve it, and the order of
// its square numbers. Games on boards of one shape share the table and the grid.
struct GameBoard {
  const char* name;
  BoardShape shape;
  SquareNumberTable* square_numbers;
  CountGrid* count_grid;
  Numbering numbering;
};

// One row per game, in menu order.
// clang-format off
inline constexpr auto game_boards = std::to_array<GameBoard>({
    {"Chess",   {8, 8, 5},  &square_numbers_8x8,     &count_grid_8x8,     Numbering::ColumnByColumn},
    {"Makruk",  {8, 8, 4},  &square_numbers_8x8,     &count_grid_8x8,     Numbering::ColumnByColumn},
    {"Xiangqi", {9, 10, 5}, &square_numbers_xiangqi, &count_grid_xiangqi, Numbering::RowByRow},
    {"Shogi",   {9, 9, 5},  &square_numbers_shogi,   &count_grid_shogi,   Numbering::ColumnByColumn},
});
// clang-format on
static_assert(game_boards.size() == variant_count, "one row per game");

// A game's name, for messages, measurements and test names.
constexpr const char* variant_name(Variant variant) {
  return game_boards[static_cast<std::size_t>(variant)].name;
}

// The size of a game's board and how many figures it hides.
constexpr const BoardShape& board_shape(Variant variant) {
  return game_boards[static_cast<std::size_t>(variant)].shape;
}

// Whether a table with a row per game holds in each row one entry per figure of that game, as
// the rosters and their icons must.
template <class Rows>
constexpr bool one_entry_per_figure(const Rows& rows) {
  for (Variant variant : all_variants)
    if (rows[static_cast<std::size_t>(variant)].size() !=
        static_cast<std::size_t>(board_shape(variant).figures))
      return false;
  return true;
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

// The solution: seven slots, one per piece role across the games, numbered 1 to 7.
struct HiddenPlacement {
  std::array<Square, 7> slots{};
  Square& operator[](int slot) { return slots[slot - 1]; }
  const Square& operator[](int slot) const { return slots[slot - 1]; }
};
inline HiddenPlacement hidden_placement;

// The player's answer: per figure (1 to 5) a column and a labelled row, 0 meaning not given.
struct PlacedFigure {
  std::int32_t column = 0;
  std::int32_t labelled_row = 0;
  friend bool operator==(const PlacedFigure&, const PlacedFigure&) = default;
};
struct PlayerPlacement {
  std::array<PlacedFigure, 5> figures{};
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

// Colour settings: palette indices read at the moment of drawing.
inline int label_colour = 7;         // small glyphs: board labels, attack counts
inline int entry_colour = 7;         // large glyphs: echo of the typed coordinates
inline int icon_colour = 7;          // every piece icon
inline int grid_colour = 7;          // board grid lines, outline of framed cells
inline int board_colour = 6;         // board background
inline int cell_fill_colour = 1;     // inside of framed cells
inline int light_square_colour = 3;  // light squares of the Chess board
inline int palace_colour = 13;       // Xiangqi palace frames
inline int river_colour = 9;         // Xiangqi river band

// Sets the colour settings to their values at program start.
void set_colour_settings();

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

// The top-left pixel of square (column, grid row), on its grid lines (board/board_geometry.hpp).
Pixel cell_origin(Variant variant, int column, int row);

}  // namespace kerval
