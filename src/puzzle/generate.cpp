// Puzzle generation: rejection sampling, one piece at a time, under each game's conflict rule.
#include "generate.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/random.hpp"
#include "puzzle/xiangqi_regions.hpp"

namespace kerval {
namespace {

// Square numbers on the largest board differ by at most 190 - 101.
constexpr int difference_limit = 90;

// One flag per difference, so that a conflict test is a single look-up.
using DifferenceTable = std::array<bool, difference_limit>;

template <std::size_t N>
constexpr DifferenceTable difference_table(const std::array<int, N>& values) {
  DifferenceTable table{};
  for (int value : values) table[value] = true;
  return table;
}

constexpr DifferenceTable chess_conflicts = difference_table(chess_forbidden_differences);
constexpr DifferenceTable xiangqi_conflicts = difference_table(xiangqi_forbidden_differences);
constexpr DifferenceTable shogi_conflicts = difference_table(shogi_forbidden_differences);

// How one game draws its pieces. Pieces are drawn in slot order; a piece without a square list
// gets a column and then a grid row.
struct GenerationRule {
  Variant variant;
  int pieces;
  std::array<int, 5> slots;
  std::array<std::span<const Square>, 5> square_lists;
  bool first_piece_once;  // drawn before the attempts and never again
  bool distinct_lines;    // the final pass also wants five columns and five grid rows
  const DifferenceTable& conflicts;
};

// clang-format off
//                                   game             pieces  slot order        square lists
constexpr GenerationRule chess_rule   = {Variant::Chess,   5, {1, 2, 3, 4, 5}, {},
                                         true,  false, chess_conflicts};
constexpr GenerationRule makruk_rule  = {Variant::Makruk,  4, {1, 2, 4, 5},    {},
                                         true,  false, chess_conflicts};
constexpr GenerationRule xiangqi_rule = {Variant::Xiangqi, 5, {1, 2, 3, 4, 5},
                                         {general_squares, advisor_squares, elephant_squares},
                                         false, true,  xiangqi_conflicts};
constexpr GenerationRule shogi_rule   = {Variant::Shogi,   5, {1, 3, 5, 6, 7}, {},
                                         true,  true,  shogi_conflicts};
// clang-format on

// floor(u * n) for u in [0, 1), computed exactly on the bits of u. Rounding u * n + base in
// floating point would turn the largest value below 1 into base + n on the 8x8 board.
__extension__ typedef unsigned __int128 WideProduct;

int floor_of_product(double u, int n) {
  if (!(u >= 0.0 && u < 1.0) || n <= 0) [[unlikely]]
    return static_cast<int>(std::floor(u * n));
  const auto bits = std::bit_cast<std::uint64_t>(u);
  const int exponent = static_cast<int>(bits >> 52);
  if (exponent == 0) return 0;  // zero or subnormal: far below 1 / n
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
  const int shift = 1075 - exponent;  // u = mantissa / 2^shift, and shift >= 53 below 1
  if (shift >= 53 + 32) return 0;     // mantissa * n stays below 2^84
  return static_cast<int>((static_cast<WideProduct>(mantissa) * static_cast<unsigned>(n)) >> shift);
}

template <const GenerationRule& rule>
Square draw_square(int piece) {
  const std::span<const Square> list = rule.square_lists[piece];
  if (!list.empty()) return list[random_draw(static_cast<int>(list.size()), 1) - 1];
  const BoardShape& shape = board_shape(rule.variant);
  const int column = random_draw(shape.columns, 1);
  const int row = random_draw(shape.rows, 1);
  return {column, row};
}

// Draws the piece into its slot and tests it against every piece before it.
template <const GenerationRule& rule>
bool draw_and_test(int piece, const SquareNumberTable& numbers, std::array<int, 5>& number) {
  const Square square = draw_square<rule>(piece);
  hidden_placement[rule.slots[piece]] = square;
  number[piece] = numbers.at(square.column, square.row);
  for (int earlier = 0; earlier < piece; ++earlier)
    if (rule.conflicts[std::abs(number[piece] - number[earlier])]) return false;
  return true;
}

// Every pair once more, straight from the slots.
template <const GenerationRule& rule>
bool final_pass_accepts(const SquareNumberTable& numbers) {
  for (int a = 0; a < rule.pieces; ++a) {
    const Square& first = hidden_placement[rule.slots[a]];
    for (int b = a + 1; b < rule.pieces; ++b) {
      const Square& second = hidden_placement[rule.slots[b]];
      const int difference = numbers.at(first.column, first.row) -
                             numbers.at(second.column, second.row);
      if (rule.conflicts[std::abs(difference)]) return false;
      if (rule.distinct_lines && (first.column == second.column || first.row == second.row))
        return false;
    }
  }
  return true;
}

template <const GenerationRule& rule>
void generate() {
  const SquareNumberTable& numbers = square_numbers(rule.variant);
  std::array<int, 5> number{};
  const int first = rule.first_piece_once ? 1 : 0;
  if (rule.first_piece_once) draw_and_test<rule>(0, numbers, number);
  long attempts = 0;
  for (;;) {
    ++attempts;
    int piece = first;
    while (piece < rule.pieces && draw_and_test<rule>(piece, numbers, number)) ++piece;
    if (piece == rule.pieces && final_pass_accepts<rule>(numbers)) break;
  }
  generation_attempts = attempts;
}

}  // namespace

int random_draw(int n, int base) { return floor_of_product(random_unit(), n) + base; }

void generate_puzzle(Variant variant) {
  switch (variant) {
    case Variant::Chess: generate<chess_rule>(); break;
    case Variant::Makruk: generate<makruk_rule>(); break;
    case Variant::Xiangqi: generate<xiangqi_rule>(); break;
    case Variant::Shogi: generate<shogi_rule>(); break;
  }
}

}  // namespace kerval
