// Puzzle generation: rejection sampling, one piece at a time, under each game's conflict rule.
#include "generate.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>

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

// The General, the Advisor and the Elephant come from their lists; the Horse and the Chariot
// get a column and a grid row.
constexpr std::array<std::span<const Square>, 5> xiangqi_lists = {general_squares, advisor_squares,
                                                                  elephant_squares};

// clang-format off
//                                       game         pieces  slot order       lists          once   lines  differences
constexpr GenerationRule chess_rule   = {Variant::Chess,   5, {1, 2, 3, 4, 5}, {},            true,  false, chess_conflicts};
constexpr GenerationRule makruk_rule  = {Variant::Makruk,  4, {1, 2, 4, 5},    {},            true,  false, chess_conflicts};
constexpr GenerationRule xiangqi_rule = {Variant::Xiangqi, 5, {1, 2, 3, 4, 5}, xiangqi_lists, false, true,  xiangqi_conflicts};
constexpr GenerationRule shogi_rule   = {Variant::Shogi,   5, {1, 3, 5, 6, 7}, {},            true,  true,  shogi_conflicts};
// clang-format on

// floor(u * n), exactly: the product may round up onto the next whole number (for the
// largest value below 1 and n = 8 it rounds to 8 itself, and adding a base first would round
// again), so the remainder, computed without rounding by fma, says when to step back.
int floor_of_product(double u, int n) {
  double whole = std::floor(u * n);
  if (std::fma(u, n, -whole) < 0) whole -= 1;
  return static_cast<int>(whole);
}

// The values of random_unit when a test scripts them; each draw goes through random_draw.
struct ScriptedSource {
  int draw(int n, int base) { return random_draw(n, base); }
  void give_back() const {}
};

// The generator's own steps, exactly as random_unit takes them, on a copy of its state that
// stays in registers while a puzzle is drawn; the state goes back when generation ends, so the
// sequence goes on as if random_unit had been called. The unit value is (bits >> 11) / 2^53,
// so its product with n is floored exactly in integers (n stays far below 2^11).
struct GeneratorSource {
  std::array<std::uint64_t, 4> state = random_state;

  [[gnu::always_inline]] int draw(int n, int base) {
    const std::uint64_t bits = next_random_bits(state);
    return static_cast<int>(((bits >> 11) * static_cast<std::uint64_t>(n)) >> 53) + base;
  }
  void give_back() const { random_state = state; }
};

// The piece's square: an index into its list, or a column and then a grid row.
template <const GenerationRule& rule, int piece, class Source>
[[gnu::always_inline]] inline Square draw_square(Source& source) {
  constexpr std::size_t list_size = std::get<piece>(rule.square_lists).size();
  if constexpr (list_size != 0) {
    return std::get<piece>(rule.square_lists)[source.draw(static_cast<int>(list_size), 1) - 1];
  } else {
    constexpr BoardShape shape = board_shape(rule.variant);
    const int column = source.draw(shape.columns, 1);
    const int row = source.draw(shape.rows, 1);
    return {column, row};
  }
}

// Draws the piece into its slot and tests it against every piece before it.
template <const GenerationRule& rule, int piece, class Source>
[[gnu::always_inline]] inline bool draw_and_test(Source& source, const SquareNumberTable& numbers,
                                                 std::array<int, 5>& number) {
  const Square square = draw_square<rule, piece>(source);
  hidden_placement[rule.slots[piece]] = square;
  number[piece] = numbers.at(square.column, square.row);
  for (int earlier = 0; earlier < piece; ++earlier)
    if (rule.conflicts[std::abs(number[piece] - number[earlier])]) return false;
  return true;
}

// One attempt: the pieces in slot order until the first conflict. The pieces are template
// arguments so that each draw is written out with its own list and board size.
template <const GenerationRule& rule, class Source, int... pieces>
bool attempt_succeeds(Source& source, const SquareNumberTable& numbers, std::array<int, 5>& number,
                      std::integer_sequence<int, pieces...>) {
  constexpr int first = rule.first_piece_once ? 1 : 0;
  return (draw_and_test<rule, first + pieces>(source, numbers, number) && ...);
}

// Every pair once more, straight from the slots.
template <const GenerationRule& rule>
bool final_pass_accepts(const SquareNumberTable& numbers) {
  for (int a = 0; a < rule.pieces; ++a) {
    const Square& first = hidden_placement[rule.slots[a]];
    for (int b = a + 1; b < rule.pieces; ++b) {
      const Square& second = hidden_placement[rule.slots[b]];
      const int difference =
          numbers.at(first.column, first.row) - numbers.at(second.column, second.row);
      if (rule.conflicts[std::abs(difference)]) return false;
      if (rule.distinct_lines && (first.column == second.column || first.row == second.row))
        return false;
    }
  }
  return true;
}

template <const GenerationRule& rule, class Source>
void generate() {
  Source source;
  // A private copy of the numbers, which the slot writes cannot touch.
  const SquareNumberTable numbers = square_numbers(rule.variant);
  std::array<int, 5> number{};
  constexpr int drawn_per_attempt = rule.pieces - (rule.first_piece_once ? 1 : 0);
  if constexpr (rule.first_piece_once) draw_and_test<rule, 0>(source, numbers, number);
  long attempts = 0;
  do {
    ++attempts;
  } while (!attempt_succeeds<rule>(source, numbers, number,
                                   std::make_integer_sequence<int, drawn_per_attempt>{}) ||
           !final_pass_accepts<rule>(numbers));
  source.give_back();
  generation_attempts = attempts;
}

template <const GenerationRule& rule>
void generate() {
  if (scripted_random_unit != nullptr)
    generate<rule, ScriptedSource>();
  else
    generate<rule, GeneratorSource>();
}

// One generation per game, in menu order.
constexpr auto generations = std::to_array<void (*)()>(
    {generate<chess_rule>, generate<makruk_rule>, generate<xiangqi_rule>, generate<shogi_rule>});
static_assert(generations.size() == variant_count, "one generation per game");

}  // namespace

int random_draw(int n, int base) { return floor_of_product(random_unit(), n) + base; }

void generate_puzzle(Variant variant) { generations[static_cast<std::size_t>(variant)](); }

}  // namespace kerval
