// The board model: square numbers, count grids, label conversion and square origins.
#include <gtest/gtest.h>

#include "board/board.hpp"

#include <string>
#include <vector>

namespace kerval {
namespace {

// The messages that name every game (help, refusals) list them in menu order; shown in the
// player's language, or as a journal line writes them, with the language's separators either
// way. The Japanese names are those of po/glossary.md.
TEST(BoardTest, TheGamesNamedTogetherStandInMenuOrder) {
  // The separator passed in stands only before the last name, the others being joined by commas.
  // Without a catalogue the written and the shown names are the same, so one expected text serves
  // both.
  for (GameNames names : {GameNames::Written, GameNames::Shown}) {
    EXPECT_EQ(game_names_joined(" or ", names), "Chess, Makruk, Xiangqi or Shogi");
    EXPECT_EQ(game_names_joined(", ", names), "Chess, Makruk, Xiangqi, Shogi");
  }
  // An assertion rather than an expectation: without the Japanese catalogue the comparisons below
  // would be made against untranslated names.
  ASSERT_EQ(use_catalogues(std::vector<std::string>{"ja"}, BUILD_CATALOGUES), 1);
  EXPECT_EQ(game_names_joined(tr(" and "), GameNames::Shown),
            "チェス、マークルック、シャンチーと将棋");
  EXPECT_EQ(game_names_joined(tr(" or "), GameNames::Written),
            "Chess、Makruk、Xiangqi または Shogi");
  // The catalogue in use is shared state, so it is dropped here before other tests in the same
  // process compare English texts.
  reset_translations();
}

TEST(BoardTest, SquareNumbersFollowEachBoardsOrder) {
  // The tables are shared and filled by this call, so it goes before any look-up.
  build_square_numbers();
  struct Case {
    SquareNumberTable* table;
    int column, row, number;
  };
  // The pairs at a column's or row's end show which way the numbers run. On the 8x8 and Shogi
  // boards they go along a column first: 8x8 (1, 8) is 108 and (2, 1) is 109. On the Xiangqi board
  // they go along a row first: (9, 1) is 109 and (1, 2) is 110. The squares (1, 6) and (6, 1), 106
  // and 141, would catch a swapped column and row.
  const Case cases[] = {
      {&square_numbers_8x8, 1, 1, 101},     {&square_numbers_8x8, 1, 8, 108},
      {&square_numbers_8x8, 2, 1, 109},     {&square_numbers_8x8, 8, 8, 164},
      {&square_numbers_8x8, 1, 6, 106},     {&square_numbers_8x8, 6, 1, 141},
      {&square_numbers_xiangqi, 1, 1, 101}, {&square_numbers_xiangqi, 9, 1, 109},
      {&square_numbers_xiangqi, 1, 2, 110}, {&square_numbers_xiangqi, 9, 10, 190},
      {&square_numbers_shogi, 1, 1, 101},   {&square_numbers_shogi, 1, 9, 109},
      {&square_numbers_shogi, 2, 1, 110},   {&square_numbers_shogi, 9, 9, 181},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.table->at(c.column, c.row), c.number) << c.column << "," << c.row;
}

TEST(BoardTest, SquareNumbersMatchTheirFormulasOnEverySquare) {
  build_square_numbers();
  for (int c = 1; c <= 8; ++c)
    for (int g = 1; g <= 8; ++g) EXPECT_EQ(square_numbers_8x8.at(c, g), 100 + 8 * (c - 1) + g);
  // Xiangqi multiplies the row, not the column, by nine: the last square (9, 10) gives 100 + 9 * 9
  // + 9 = 190.
  for (int c = 1; c <= 9; ++c)
    for (int g = 1; g <= 10; ++g) EXPECT_EQ(square_numbers_xiangqi.at(c, g), 100 + 9 * (g - 1) + c);
  for (int c = 1; c <= 9; ++c)
    for (int g = 1; g <= 9; ++g) EXPECT_EQ(square_numbers_shogi.at(c, g), 100 + 9 * (c - 1) + g);
  // Addresses are compared, not contents: the two games must use one table.
  EXPECT_EQ(&square_numbers(Variant::Chess), &square_numbers(Variant::Makruk));
}

TEST(BoardTest, ClearingEmptiesEveryGridWhateverTheLastGame) {
  // Every cell gets at least 2, so one that clearing misses can't pass for empty. Chess and Makruk
  // share a grid, which is simply filled twice with the same values.
  for (Variant v : all_variants) {
    CountGrid& grid = count_grid(v);
    for (int c = 1; c <= grid.columns; ++c)
      for (int g = 1; g <= grid.rows; ++g) grid.at(c, g) = c + g;
  }
  // Called once and without a game, so it has to reach the grids of all the games.
  clear_count_grids();
  for (Variant v : all_variants) {
    const CountGrid& grid = count_grid(v);
    for (int c = 1; c <= grid.columns; ++c)
      for (int g = 1; g <= grid.rows; ++g) EXPECT_EQ(grid.at(c, g), 0);
  }
  EXPECT_EQ(&count_grid(Variant::Chess), &count_grid(Variant::Makruk));
  EXPECT_EQ(count_grid_xiangqi.rows, 10);
  EXPECT_EQ(count_grid_shogi.columns, 9);
}

TEST(BoardTest, LabelledRowsCountFromTheBottom) {
  struct Case {
    Variant variant;
    int labelled, grid;
  };
  // Each case comes to the board's rows plus one, less the labelled row: Chess 1 gives 8 + 1 - 1 =
  // 8, Xiangqi 10 gives 10 + 1 - 10 = 1.
  const Case cases[] = {
      {Variant::Chess, 1, 8},    {Variant::Chess, 8, 1},    {Variant::Makruk, 1, 8},
      {Variant::Xiangqi, 1, 10}, {Variant::Xiangqi, 10, 1}, {Variant::Shogi, 1, 9},
      {Variant::Shogi, 9, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(label_row_to_grid_row(c.variant, c.labelled), c.grid) << c.labelled;
}

// Squares are 40 pixels a side and an origin is the top-left corner. Chess column 8 starts at 160
// + 7 * 40 = 440, and labelled row 1, grid row 8, at 80 + 7 * 40 = 360. The labelled row is
// converted first, since cell_origin takes a grid row.
TEST(BoardTest, SquareOriginsSitOnTheGridLines) {
  struct Case {
    Variant variant;
    int column, labelled;
    Pixel origin;
  };
  // clang-format off
  const Case cases[] = {
      {Variant::Chess, 1, 1, {160, 360}},   // A1
      {Variant::Chess, 8, 8, {440, 80}},    // H8, the top-right corner of (160,80)-(480,400)
      {Variant::Makruk, 1, 8, {160, 80}},
      {Variant::Xiangqi, 9, 10, {460, 40}}, // I, typed "0"
      {Variant::Xiangqi, 1, 1, {140, 400}},
      {Variant::Shogi, 1, 1, {140, 380}},
      {Variant::Shogi, 9, 9, {460, 60}},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(cell_origin(c.variant, c.column, label_row_to_grid_row(c.variant, c.labelled)),
              c.origin)
        << c.column << "," << c.labelled;
}

TEST(BoardTest, ShapesAndColourSettingsAtStart) {
  EXPECT_EQ(board_shape(Variant::Makruk).figures, 4);
  EXPECT_EQ(board_shape(Variant::Xiangqi).rows, 10);
  // 8 is none of the expected values, so the test fails if set_colour_settings leaves either of
  // these two as it was.
  label_colour = icon_colour = 8;
  set_colour_settings();
  // Paired by position with the list below, so a setting added to one needs its place in the other
  // and a higher loop bound; the index printed on failure tells which setting differs.
  const int expected[] = {7, 7, 7, 7, 6, 1, 3, 13, 9};
  const int actual[] = {label_colour,        entry_colour,  icon_colour,
                        grid_colour,         board_colour,  cell_fill_colour,
                        light_square_colour, palace_colour, river_colour};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(actual[k], expected[k]) << k;
}

}  // namespace
}  // namespace kerval
