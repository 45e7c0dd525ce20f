// Attack counting: every piece kind's squares from every square, the named routines' slots and
// grids, and the counts of generated puzzles.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "platform/random.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

using Targets = std::set<std::pair<int, int>>;

// The entries that one piece adds to, on a fresh grid whose sizes are not even set: every
// entry of the storage is read, padding included, and each may be 0 or 1.
Targets targets_of(PieceMoves kind, Square from) {
  CountGrid grid{};
  add_attacks(kind, from, grid);
  Targets targets;
  for (int c = 0; c < static_cast<int>(grid.entries.size()); ++c)
    for (int g = 0; g < static_cast<int>(grid.entries[c].size()); ++g) {
      const int value = grid.entries[c][g];
      // A square reached along two of a piece's directions must still be added once; adding it
      // twice would show here as 2.
      EXPECT_TRUE(value == 0 || value == 1) << "(" << c << "," << g << ") got " << value;
      // The entry's indexes are the square's own column and row, counted from 1, so a stray write
      // into column 0 or row 0 appears as a target too.
      if (value != 0) targets.insert({c, g});
    }
  return targets;
}

// Each piece kind, its board and the routine that counts it from its slot into its grid.
struct Kind {
  const char* name;
  PieceMoves moves;
  int columns;
  int rows;
  void (*count)();
  // Index into hidden_placement where the routine finds its piece. Kinds of different games may
  // share one, as Queen and Seed share slot 2.
  int slot;
  CountGrid* grid;
};

const Kind kinds[] = {
    {"King", PieceMoves::King, 8, 8, count_king_attacks, 1, &count_grid_8x8},
    {"Queen", PieceMoves::Queen, 8, 8, count_queen_attacks, 2, &count_grid_8x8},
    {"Seed", PieceMoves::Seed, 8, 8, count_seed_attacks, 2, &count_grid_8x8},
    {"Bishop", PieceMoves::Bishop, 8, 8, count_bishop_attacks, 3, &count_grid_8x8},
    {"Knight", PieceMoves::Knight, 8, 8, count_knight_attacks, 4, &count_grid_8x8},
    {"Rook", PieceMoves::Rook, 8, 8, count_rook_attacks, 5, &count_grid_8x8},
    {"General", PieceMoves::General, 9, 10, count_general_attacks, 1, &count_grid_xiangqi},
    {"Advisor", PieceMoves::Advisor, 9, 10, count_advisor_attacks, 2, &count_grid_xiangqi},
    {"Elephant", PieceMoves::Elephant, 9, 10, count_elephant_attacks, 3, &count_grid_xiangqi},
    {"Xiangqi horse", PieceMoves::XiangqiHorse, 9, 10, count_xiangqi_horse_attacks, 4,
     &count_grid_xiangqi},
    {"Chariot", PieceMoves::Chariot, 9, 10, count_chariot_attacks, 5, &count_grid_xiangqi},
    {"Shogi king", PieceMoves::ShogiKing, 9, 9, count_shogi_king_attacks, 1, &count_grid_shogi},
    {"Shogi bishop", PieceMoves::ShogiBishop, 9, 9, count_shogi_bishop_attacks, 3,
     &count_grid_shogi},
    {"Shogi rook", PieceMoves::ShogiRook, 9, 9, count_shogi_rook_attacks, 5, &count_grid_shogi},
    {"Shogi horse", PieceMoves::ShogiHorse, 9, 9, count_shogi_horse_attacks, 6, &count_grid_shogi},
    {"Dragon", PieceMoves::Dragon, 9, 9, count_dragon_attacks, 7, &count_grid_shogi},
};

// Expects the kind to be listed in the table, because the search result is dereferenced directly.
// A new kind needs its row there before any test looks it up.
const Kind& kind(PieceMoves moves) {
  return *std::find_if(std::begin(kinds), std::end(kinds),
                       [moves](const Kind& k) { return k.moves == moves; });
}

// Every square of a board, column by column.
std::vector<Square> squares_of(int columns, int rows) {
  std::vector<Square> squares;
  for (int c = 1; c <= columns; ++c)
    for (int g = 1; g <= rows; ++g) squares.push_back({c, g});
  return squares;
}

// Counts distinct squares only. A piece that adds the right number of wrong squares passes a size
// check, which is why other tests compare whole sets.
std::size_t size_from(PieceMoves moves, Square from) { return targets_of(moves, from).size(); }

TEST(AttacksTest, EveryPieceStaysOnItsBoardAndNeverCountsItsOwnSquare) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (Square from : squares_of(k.columns, k.rows)) {
      for (const auto& [c, g] : targets_of(k.moves, from)) {
        EXPECT_TRUE(c >= 1 && c <= k.columns && g >= 1 && g <= k.rows)
            << "from (" << from.column << "," << from.row << ") to (" << c << "," << g << ")";
        EXPECT_FALSE(c == from.column && g == from.row) << "own square " << c << "," << g;
      }
    }
    // Covers zero, one past each far side, negative values and the limits of int, where a
    // neighbour computed before the range check could overflow.
    const Square off_board[] = {{0, 1},  {1, 0},  {k.columns + 1, 1}, {1, k.rows + 1},
                                {-2, 4}, {4, -2}, {INT_MAX, 1},       {1, INT_MIN}};
    // An empty result means that no entry of the whole storage was touched, not merely none on the
    // board.
    for (Square from : off_board)
      EXPECT_TRUE(targets_of(k.moves, from).empty()) << from.column << "," << from.row;
  }
}

TEST(AttacksTest, KnightSizesFollowTheTable) {
  // Grid row down, column across.
  constexpr int knight_sizes[8][8] = {
      {2, 3, 4, 4, 4, 4, 3, 2}, {3, 4, 6, 6, 6, 6, 4, 3}, {4, 6, 8, 8, 8, 8, 6, 4},
      {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4}, {4, 6, 8, 8, 8, 8, 6, 4},
      {3, 4, 6, 6, 6, 6, 4, 3}, {2, 3, 4, 4, 4, 4, 3, 2},
  };
  // The table is indexed row first and from 0, so square (2,1) reads knight_sizes[0][1], which is
  // 3: the Knight there reaches (1,3), (3,3) and (4,2).
  for (Square s : squares_of(8, 8))
    EXPECT_EQ(size_from(PieceMoves::Knight, s), knight_sizes[s.row - 1][s.column - 1])
        << s.column << "," << s.row;
}

// 3 from a corner, 5 from an edge, 8 inside; and the same split for the Seed as 1, 2, 4.
int neighbourhood_size(Square s, int columns, int rows, int corner, int edge, int inside) {
  // Each bracket adds at most 1, one for a side column and one for a side row, so (1,1) gives 2
  // and is a corner, (1,4) gives 1 and is an edge, and (4,4) gives 0.
  const int edges = (s.column == 1 || s.column == columns) + (s.row == 1 || s.row == rows);
  return edges == 2 ? corner : edges == 1 ? edge : inside;
}

// Each of the four diagonals is as long as the shorter of the two distances to the borders it runs
// towards. From (4,5) on an 8x8 board they are 3, 3, 4 and 3, which makes 13.
int bishop_size(Square s, int n) {
  const int c = s.column, g = s.row;
  return std::min(c - 1, g - 1) + std::min(c - 1, n - g) + std::min(n - c, g - 1) +
         std::min(n - c, n - g);
}

// Counts the sideways and straight steps that stay on the board, which the Shogi horse has on top
// of its diagonals: 2 from a corner, 3 from an edge, 4 inside.
int orthogonal_neighbours(Square s, int n) {
  return (s.column > 1) + (s.column < n) + (s.row > 1) + (s.row < n);
}

// A diagonal step needs room in both directions, so a corner has 1, an edge 2 and an inner square
// 4. The Dragon has these on top of its lines.
int diagonal_neighbours(Square s, int n) {
  return (s.column > 1 && s.row > 1) + (s.column > 1 && s.row < n) + (s.column < n && s.row > 1) +
         (s.column < n && s.row < n);
}

// The other squares of the piece's column and of its row.
Targets lines_through(Square s, int columns, int rows) {
  // Leaving out the piece's own square in both loops gives columns + rows - 2 squares, whatever
  // the square: 14 on 8x8, 16 on 9x9 and 17 on 9x10.
  Targets lines;
  for (int c = 1; c <= columns; ++c)
    if (c != s.column) lines.insert({c, s.row});
  for (int g = 1; g <= rows; ++g)
    if (g != s.row) lines.insert({s.column, g});
  return lines;
}

TEST(AttacksTest, SizesFollowTheirFormulasFromEverySquare) {
  for (Square s : squares_of(8, 8)) {
    SCOPED_TRACE(testing::Message() << "8x8 (" << s.column << "," << s.row << ")");
    EXPECT_EQ(size_from(PieceMoves::King, s), neighbourhood_size(s, 8, 8, 3, 5, 8));
    EXPECT_EQ(size_from(PieceMoves::Seed, s), neighbourhood_size(s, 8, 8, 1, 2, 4));
    EXPECT_EQ(size_from(PieceMoves::Bishop, s), bishop_size(s, 8));
    // The 14 are the 7 other squares of the column and the 7 of the row. No diagonal square lies
    // on either line, so the two parts simply add up.
    EXPECT_EQ(size_from(PieceMoves::Queen, s), 14 + bishop_size(s, 8));
    EXPECT_EQ(targets_of(PieceMoves::Rook, s), lines_through(s, 8, 8));
  }
  for (Square s : squares_of(9, 9)) {
    SCOPED_TRACE(testing::Message() << "shogi (" << s.column << "," << s.row << ")");
    EXPECT_EQ(size_from(PieceMoves::ShogiKing, s), neighbourhood_size(s, 9, 9, 3, 5, 8));
    EXPECT_EQ(size_from(PieceMoves::ShogiBishop, s), bishop_size(s, 9));
    EXPECT_EQ(targets_of(PieceMoves::ShogiRook, s), lines_through(s, 9, 9));
    // The single orthogonal steps never fall on a diagonal, so nothing is counted twice in this
    // sum.
    EXPECT_EQ(size_from(PieceMoves::ShogiHorse, s),
              bishop_size(s, 9) + orthogonal_neighbours(s, 9));
    // 16 is 8 squares along the column and 8 along the row; the diagonal steps lie off both lines.
    EXPECT_EQ(size_from(PieceMoves::Dragon, s), 16 + diagonal_neighbours(s, 9));
  }
  for (Square s : squares_of(9, 10)) {
    SCOPED_TRACE(testing::Message() << "xiangqi (" << s.column << "," << s.row << ")");
    EXPECT_EQ(targets_of(PieceMoves::Chariot, s), lines_through(s, 9, 10));
    // Two squares of room on every side, so all eight jumps land on the 9x10 board. Nearer the
    // border some are lost, and only the corners and the squares beside them are checked below.
    const bool inside = s.column >= 3 && s.column <= 7 && s.row >= 3 && s.row <= 8;
    if (inside) {
      EXPECT_EQ(size_from(PieceMoves::XiangqiHorse, s), 8u);
    }
  }
  // The Horse from the corners and from the squares beside them.
  for (Square s : std::vector<Square>{{1, 1}, {9, 1}, {1, 10}, {9, 10}})
    EXPECT_EQ(size_from(PieceMoves::XiangqiHorse, s), 2u);
  for (Square s :
       std::vector<Square>{{2, 1}, {1, 2}, {8, 1}, {9, 2}, {2, 10}, {1, 9}, {8, 10}, {9, 9}})
    EXPECT_EQ(size_from(PieceMoves::XiangqiHorse, s), 3u);
  // These literal sizes do not go through bishop_size, so a mistake shared by the formula and the
  // engine would still show. From the centre of the 9x9 board, for example, four diagonals of 4
  // squares make 16.
  EXPECT_EQ(size_from(PieceMoves::ShogiBishop, {1, 1}), 8u);
  EXPECT_EQ(size_from(PieceMoves::ShogiBishop, {5, 5}), 16u);
  EXPECT_EQ(size_from(PieceMoves::Bishop, {1, 1}), 7u);
  EXPECT_EQ(size_from(PieceMoves::Bishop, {4, 5}), 13u);
}

// The expected set is complete: the comparison fails on a missing square as well as on an extra
// one.
struct TargetCase {
  PieceMoves moves;
  Square from;
  Targets expected;
};

TEST(AttacksTest, PiecesAddExactlyTheirSquares) {
  using enum PieceMoves;
  Targets bishop_corner, shogi_horse_corner = {{1, 2}, {2, 1}}, dragon_corner = {{2, 2}};
  for (int k = 2; k <= 8; ++k) bishop_corner.insert({k, k});
  // From (1,1) the loop leaves the Shogi horse with 10 squares, (1,2), (2,1) and the diagonal from
  // (2,2) to (9,9), and the Dragon with 17, both lines of 8 and (2,2).
  for (int k = 2; k <= 9; ++k) {
    shogi_horse_corner.insert({k, k});
    dragon_corner.insert({k, 1});
    dragon_corner.insert({1, k});
  }
  // All ten Advisor points and all fourteen Elephant points are listed. The Elephant at (3,5) has
  // only (1,3) and (5,3), as its other two steps would leave its half of the board.
  const TargetCase cases[] = {
      {King, {1, 1}, {{1, 2}, {2, 1}, {2, 2}}},
      {Seed, {1, 1}, {{2, 2}}},
      {Seed, {8, 1}, {{7, 2}}},
      {Seed, {1, 8}, {{2, 7}}},
      {Seed, {8, 8}, {{7, 7}}},
      {Knight, {1, 1}, {{2, 3}, {3, 2}}},
      {Knight, {2, 8}, {{1, 6}, {3, 6}, {4, 7}}},  // B1: A3, C3, D2
      {Knight, {7, 1}, {{5, 2}, {6, 3}, {8, 3}}},
      {Bishop, {1, 1}, bishop_corner},
      {General, {5, 2}, {{4, 2}, {6, 2}, {5, 1}, {5, 3}}},
      {General, {4, 3}, {{4, 2}, {5, 3}}},
      {General, {5, 9}, {{4, 9}, {6, 9}, {5, 8}, {5, 10}}},
      {General, {6, 8}, {{5, 8}, {6, 9}}},
      {XiangqiHorse, {2, 10}, {{1, 8}, {3, 8}, {4, 9}}},  // B1: A3, C3, D2
      {XiangqiHorse, {1, 1}, {{2, 3}, {3, 2}}},
      {ShogiKing, {1, 1}, {{1, 2}, {2, 1}, {2, 2}}},
      {ShogiHorse, {1, 1}, shogi_horse_corner},
      {Dragon, {1, 1}, dragon_corner},
      // The Advisor and the Elephant in full.
      {Advisor, {4, 1}, {{5, 2}}},
      {Advisor, {6, 1}, {{5, 2}}},
      {Advisor, {4, 3}, {{5, 2}}},
      {Advisor, {6, 3}, {{5, 2}}},
      {Advisor, {5, 2}, {{4, 1}, {6, 1}, {4, 3}, {6, 3}}},
      {Advisor, {4, 8}, {{5, 9}}},
      {Advisor, {6, 8}, {{5, 9}}},
      {Advisor, {4, 10}, {{5, 9}}},
      {Advisor, {6, 10}, {{5, 9}}},
      {Advisor, {5, 9}, {{4, 8}, {6, 8}, {4, 10}, {6, 10}}},
      {Elephant, {1, 3}, {{3, 1}, {3, 5}}},
      {Elephant, {3, 1}, {{1, 3}, {5, 3}}},
      {Elephant, {3, 5}, {{1, 3}, {5, 3}}},
      {Elephant, {5, 3}, {{3, 1}, {7, 1}, {3, 5}, {7, 5}}},
      {Elephant, {7, 1}, {{5, 3}, {9, 3}}},
      {Elephant, {7, 5}, {{5, 3}, {9, 3}}},
      {Elephant, {9, 3}, {{7, 1}, {7, 5}}},
      {Elephant, {1, 8}, {{3, 6}, {3, 10}}},
      {Elephant, {3, 6}, {{1, 8}, {5, 8}}},
      {Elephant, {3, 10}, {{1, 8}, {5, 8}}},
      {Elephant, {5, 8}, {{3, 6}, {7, 6}, {3, 10}, {7, 10}}},
      {Elephant, {7, 6}, {{5, 8}, {9, 8}}},
      {Elephant, {7, 10}, {{5, 8}, {9, 8}}},
      {Elephant, {9, 8}, {{7, 6}, {7, 10}}},
  };
  for (const TargetCase& c : cases)
    EXPECT_EQ(targets_of(c.moves, c.from), c.expected)
        << kind(c.moves).name << " at (" << c.from.column << "," << c.from.row << ")";
}

TEST(AttacksTest, XiangqiPiecesCountOnlyFromTheirRegionsAndWithinThem) {
  const auto palace = [](Square s) {
    return s.column >= 4 && s.column <= 6 && (s.row <= 3 || s.row >= 8);
  };
  // The points where an Advisor may stand: the four corners and the centre of each palace. The
  // General may stand on every palace square.
  const std::set<std::pair<int, int>> palace_points = {{4, 1}, {6, 1}, {5, 2}, {4, 3},  {6, 3},
                                                       {4, 8}, {6, 8}, {5, 9}, {4, 10}, {6, 10}};
  const std::set<std::pair<int, int>> elephant_points = {{3, 1}, {7, 1}, {1, 3},  {5, 3}, {9, 3},
                                                         {3, 5}, {7, 5}, {3, 6},  {7, 6}, {1, 8},
                                                         {5, 8}, {9, 8}, {3, 10}, {7, 10}};
  for (Square s : squares_of(9, 10)) {
    SCOPED_TRACE(testing::Message() << "(" << s.column << "," << s.row << ")");
    const Targets general = targets_of(PieceMoves::General, s);
    if (!palace(s)) {
      EXPECT_TRUE(general.empty());
    } else {
      // 2 from a palace corner, 3 from the middle of a side, 4 from the centre; never out of
      // the palace it stands in.
      const bool middle_column = s.column == 5;
      const bool middle_row = s.row == 2 || s.row == 9;
      EXPECT_EQ(general.size(), 2u + middle_column + middle_row);
      for (const auto& [c, g] : general) {
        EXPECT_TRUE(palace({c, g}));
        // The palaces end at row 3 and begin again at row 8, so comparing both rows with 5 shows
        // whether a target lies in the same palace as the General.
        EXPECT_EQ(g <= 5, s.row <= 5);
      }
    }
    // Only the empty result elsewhere is checked here; what the pieces add from their own points
    // is pinned by PiecesAddExactlyTheirSquares.
    if (!palace_points.contains({s.column, s.row})) {
      EXPECT_TRUE(targets_of(PieceMoves::Advisor, s).empty());
    }
    if (!elephant_points.contains({s.column, s.row})) {
      EXPECT_TRUE(targets_of(PieceMoves::Elephant, s).empty());
    }
  }
}

// Each routine reads its own slot and adds to its own game's grid; every other slot holds a
// square off the board, and the square used lies where a piece of another board or kind would
// add something else.
TEST(AttacksTest, NamedRoutinesReadTheirSlotIntoTheirGrid) {
  struct Case {
    PieceMoves moves;
    Square square;
  };
  using enum PieceMoves;
  // The Shogi squares in column 9 do not exist on the 8x8 board, and row 10 of the Chariot does
  // not exist in Shogi. The General at (5,2) has 4 squares where a King would have 8.
  const Case cases[] = {
      {King, {8, 5}},        {Queen, {8, 5}},         {Seed, {8, 5}},       {Bishop, {8, 5}},
      {Knight, {8, 5}},      {Rook, {8, 5}},          {General, {5, 2}},    {Advisor, {5, 9}},
      {Elephant, {5, 3}},    {XiangqiHorse, {2, 10}}, {Chariot, {5, 10}},   {ShogiKing, {9, 5}},
      {ShogiBishop, {9, 5}}, {ShogiRook, {9, 5}},     {ShogiHorse, {9, 5}}, {Dragon, {9, 5}},
  };
  CountGrid* grids[] = {&count_grid_8x8, &count_grid_xiangqi, &count_grid_shogi};
  for (const Case& c : cases) {
    const Kind& k = kind(c.moves);
    SCOPED_TRACE(k.name);
    clear_count_grids();
    // A piece off the board adds nothing, so a routine that read a wrong slot would leave its grid
    // empty and fail below.
    for (int slot = 1; slot <= 7; ++slot) hidden_placement[slot] = {0, 0};
    hidden_placement[k.slot] = c.square;
    k.count();
    const Targets expected = targets_of(c.moves, c.square);
    // With no expected squares, a routine that did nothing at all would pass.
    ASSERT_FALSE(expected.empty());
    // All three grids are read, so counts that landed in another game's grid are caught as well as
    // missing ones.
    for (CountGrid* grid : grids)
      for (int col = 1; col <= grid->columns; ++col)
        for (int g = 1; g <= grid->rows; ++g)
          EXPECT_EQ(grid->at(col, g), grid == k.grid && expected.contains({col, g}) ? 1 : 0)
              << "(" << col << "," << g << ")";
  }
}

// Nothing blocks: a piece on a ray does not shield the squares behind it.
TEST(AttacksTest, PiecesDoNotShieldTheSquaresBehindThem) {
  // One clearing serves all three parts, since each adds to a different grid. Slots 5 and 1 or 3
  // are filled anew before each pair of routines runs.
  clear_count_grids();
  hidden_placement[5] = {1, 1};  // Rook
  hidden_placement[1] = {1, 3};  // King
  count_rook_attacks();
  count_king_attacks();
  // The Rook at (1,1) gives 1 to rows 2 to 8, and the King at (1,3) adds 1 to rows 2 and 4. Row 3
  // holds 1 because the Rook counts the King's own square.
  const int column_one[] = {0, 2, 1, 2, 1, 1, 1, 1};  // grid rows 1 to 8: Rook, plus the King
  for (int g = 1; g <= 8; ++g) EXPECT_EQ(count_grid_8x8.at(1, g), column_one[g - 1]) << g;

  hidden_placement[5] = {5, 5};  // Chariot
  hidden_placement[3] = {5, 3};  // Elephant
  count_chariot_attacks();
  count_elephant_attacks();
  // The Elephant at (5,3) adds nothing in column 5, so every 1 here is the Chariot's, including
  // rows 1 and 2 behind the Elephant.
  for (int g = 1; g <= 4; ++g) EXPECT_EQ(count_grid_xiangqi.at(5, g), 1) << g;

  hidden_placement[5] = {5, 1};  // Rook
  hidden_placement[1] = {5, 4};  // King
  count_shogi_rook_attacks();
  count_shogi_king_attacks();
  // The Rook at (5,1) gives 1 to rows 2 to 9, and the King at (5,4) raises rows 3 and 5 to 2.
  const int column_five[] = {0, 1, 2, 1, 2, 1, 1, 1, 1};
  for (int g = 1; g <= 9; ++g) EXPECT_EQ(count_grid_shogi.at(5, g), column_five[g - 1]) << g;
}

// A square counts each of the other pieces at most once and its own piece never.
TEST(AttacksTest, GeneratedPuzzlesNeverExceedTheirPieces) {
  build_square_numbers();
  seed_random(777);
  for (Variant variant : all_variants) {
    SCOPED_TRACE(static_cast<int>(variant));
    const int figures = board_shape(variant).figures;
    for (int puzzle = 0; puzzle < 1000; ++puzzle) {
      // Without this the counts of earlier puzzles would pile up and soon pass the limit.
      clear_count_grids();
      generate_puzzle(variant);
      for (const Figure& figure : roster(variant)) figure.count_attacks();
      const CountGrid& grid = count_grid(variant);
      for (int c = 1; c <= grid.columns; ++c)
        for (int g = 1; g <= grid.rows; ++g) ASSERT_LE(grid.at(c, g), figures);
      for (const Figure& figure : roster(variant)) {
        // The slot, not the position in the roster, finds the piece, because some games leave
        // slots unused. With five pieces, an occupied square may show at most 4.
        const Square s = hidden_placement[figure.slot];
        ASSERT_LE(grid.at(s.column, s.row), figures - 1) << figure.piece;
      }
    }
  }
}

}  // namespace
}  // namespace kerval
