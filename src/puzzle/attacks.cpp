// Attack counting: every piece kind's moves as steps and rays, and one routine that adds them.
#include "puzzle/attacks.hpp"

#include <span>

#include "puzzle/xiangqi_regions.hpp"

namespace kerval {
namespace {

// A change of column and of grid row.
struct Offset {
  int dc;
  int dr;
};

// The moves, in the order of the pattern tables.
constexpr Offset all_neighbours[] = {{-1, -1}, {-1, 0},  {-1, +1}, {0, -1},
                                     {0, +1},  {+1, -1}, {+1, 0},  {+1, +1}};
constexpr Offset orthogonal[] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
constexpr Offset diagonal[] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr Offset rook_and_bishop[] = {{-1, 0},  {+1, 0},  {0, -1},  {0, +1},
                                      {-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
constexpr Offset knight_leaps[] = {{-2, -1}, {-2, +1}, {-1, -2}, {-1, +2},
                                   {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1}};
constexpr Offset elephant_steps[] = {{-2, -2}, {-2, +2}, {+2, -2}, {+2, +2}};
constexpr std::span<const Offset> none;

// Squares that a piece counts from, or that its steps may land on.
enum class Region { Board, Palace, PalacePoints, ElephantPoints };

// Membership of every square in every region, from the Xiangqi square lists. The board's own
// bounds are tested apart, so Board holds every square.
using RegionMap = std::array<std::array<std::array<bool, 11>, 10>, 4>;

constexpr RegionMap build_region_map() {
  RegionMap map{};
  for (auto& column : map[static_cast<int>(Region::Board)]) column.fill(true);
  for (Square s : general_squares) map[static_cast<int>(Region::Palace)][s.column][s.row] = true;
  for (Square s : advisor_squares)
    map[static_cast<int>(Region::PalacePoints)][s.column][s.row] = true;
  for (Square s : elephant_squares)
    map[static_cast<int>(Region::ElephantPoints)][s.column][s.row] = true;
  return map;
}
constexpr RegionMap region_map = build_region_map();

// One piece kind: the board it stands on, where it counts from, which step targets count
// (on the board, in a region, and perhaps in the half of the board it stands in), its steps
// and its rays. Rays run to the edge of the board.
struct MovePattern {
  PieceMoves kind;
  int columns;
  int rows;
  Region from;
  Region targets;
  bool same_half;
  std::span<const Offset> steps;
  std::span<const Offset> rays;
};

using enum PieceMoves;
using enum Region;

// clang-format off
constexpr std::array<MovePattern, 16> move_patterns = {{
    // kind        board  counts from     step targets    same half  steps           rays
    {King,         8, 8,  Board,          Board,          false,     all_neighbours, none},
    {Queen,        8, 8,  Board,          Board,          false,     none,           rook_and_bishop},
    {Seed,         8, 8,  Board,          Board,          false,     diagonal,       none},
    {Bishop,       8, 8,  Board,          Board,          false,     none,           diagonal},
    {Knight,       8, 8,  Board,          Board,          false,     knight_leaps,   none},
    {Rook,         8, 8,  Board,          Board,          false,     none,           orthogonal},
    {General,      9, 10, Palace,         Palace,         true,      orthogonal,     none},
    {Advisor,      9, 10, PalacePoints,   PalacePoints,   true,      diagonal,       none},
    {Elephant,     9, 10, ElephantPoints, Board,          true,      elephant_steps, none},
    {XiangqiHorse, 9, 10, Board,          Board,          false,     knight_leaps,   none},
    {Chariot,      9, 10, Board,          Board,          false,     none,           orthogonal},
    {ShogiKing,    9, 9,  Board,          Board,          false,     all_neighbours, none},
    {ShogiBishop,  9, 9,  Board,          Board,          false,     none,           diagonal},
    {ShogiRook,    9, 9,  Board,          Board,          false,     none,           orthogonal},
    {ShogiHorse,   9, 9,  Board,          Board,          false,     orthogonal,     diagonal},
    {Dragon,       9, 9,  Board,          Board,          false,     diagonal,       orthogonal},
}};
// clang-format on

constexpr bool patterns_in_enum_order() {
  for (int k = 0; k < static_cast<int>(move_patterns.size()); ++k)
    if (static_cast<int>(move_patterns[k].kind) != k) return false;
  return true;
}
static_assert(patterns_in_enum_order());

constexpr bool on_board(const MovePattern& p, int column, int row) {
  return column >= 1 && column <= p.columns && row >= 1 && row <= p.rows;
}

constexpr bool in_region(Region region, int column, int row) {
  return region_map[static_cast<int>(region)][column][row];
}

}  // namespace

void add_attacks(PieceMoves moves, Square from, CountGrid& grid) {
  const MovePattern& p = move_patterns[static_cast<int>(moves)];
  if (!on_board(p, from.column, from.row) || !in_region(p.from, from.column, from.row)) return;
  for (Offset step : p.steps) {
    const int column = from.column + step.dc;
    const int row = from.row + step.dr;
    if (!on_board(p, column, row) || !in_region(p.targets, column, row)) continue;
    if (p.same_half && xiangqi_half_of_row[row] != xiangqi_half_of_row[from.row]) continue;
    ++grid.at(column, row);
  }
  for (Offset ray : p.rays)
    for (int column = from.column + ray.dc, row = from.row + ray.dr; on_board(p, column, row);
         column += ray.dc, row += ray.dr)
      ++grid.at(column, row);
}

void count_king_attacks() { add_attacks(King, hidden_placement[1], count_grid_8x8); }
void count_queen_attacks() { add_attacks(Queen, hidden_placement[2], count_grid_8x8); }
void count_seed_attacks() { add_attacks(Seed, hidden_placement[2], count_grid_8x8); }
void count_bishop_attacks() { add_attacks(Bishop, hidden_placement[3], count_grid_8x8); }
void count_knight_attacks() { add_attacks(Knight, hidden_placement[4], count_grid_8x8); }
void count_rook_attacks() { add_attacks(Rook, hidden_placement[5], count_grid_8x8); }

void count_general_attacks() { add_attacks(General, hidden_placement[1], count_grid_xiangqi); }
void count_advisor_attacks() { add_attacks(Advisor, hidden_placement[2], count_grid_xiangqi); }
void count_elephant_attacks() { add_attacks(Elephant, hidden_placement[3], count_grid_xiangqi); }
void count_xiangqi_horse_attacks() {
  add_attacks(XiangqiHorse, hidden_placement[4], count_grid_xiangqi);
}
void count_chariot_attacks() { add_attacks(Chariot, hidden_placement[5], count_grid_xiangqi); }

void count_shogi_king_attacks() { add_attacks(ShogiKing, hidden_placement[1], count_grid_shogi); }
void count_shogi_bishop_attacks() {
  add_attacks(ShogiBishop, hidden_placement[3], count_grid_shogi);
}
void count_shogi_rook_attacks() { add_attacks(ShogiRook, hidden_placement[5], count_grid_shogi); }
void count_shogi_horse_attacks() { add_attacks(ShogiHorse, hidden_placement[6], count_grid_shogi); }
void count_dragon_attacks() { add_attacks(Dragon, hidden_placement[7], count_grid_shogi); }

}  // namespace kerval
