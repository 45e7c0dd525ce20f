// Puzzle generation: rejection sampling, one piece at a time, under each game's conflict rule.
#include "puzzle/generate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>
#include <type_traits>

#include "platform/random.hpp"
#include "puzzle/conflict_masks.hpp"
#include "puzzle/generation_rules.hpp"

namespace kerval {
namespace {

// floor(u * n), exactly: the product may round up onto the next whole number (for the
// largest value below 1 and n = 8 it rounds to 8 itself, and adding a base first would round
// again), so the remainder, computed without rounding by fma, says when to step back.
int floor_of_product(double u, int n) {
  double whole = std::floor(u * n);
  if (std::fma(u, n, -whole) < 0) whole -= 1;
  return static_cast<int>(whole);
}

// The values of random_unit when a test scripts them; each draw goes through random_draw.
// Draws here count from 0: random_draw(n, 1) - 1.
struct ScriptedSource {
  int draw(int n) { return random_draw(n, 0); }
  void give_back() const {}
};

// The generator's own steps, exactly as random_unit takes them, on a copy of its state that
// stays in registers while a puzzle is drawn; the state goes back when generation ends, so the
// sequence goes on as if random_unit had been called. The unit value is (bits >> 11) / 2^53,
// so its product with n is floored exactly in integers (n stays far below 2^11).
struct GeneratorSource {
  std::array<std::uint64_t, 4> state = random_state;

  [[gnu::always_inline]] int draw(int n) { return value(next_random_bits(state), n); }
  [[gnu::always_inline]] static int value(std::uint64_t bits, int n) {
    return static_cast<int>(((bits >> 11) * static_cast<std::uint64_t>(n)) >> 53);
  }
  void give_back() const { random_state = state; }
};

// The look-ups of one generation, made from the square numbers when it starts: each square's
// place in the conflict masks (its number less the board's smallest), indexed by the draws
// themselves, column draw times rows plus row draw; and the same for each square list.
template <const auto& rule>
struct AttemptTables {
  static constexpr BoardShape shape = board_shape(rule.variant);
  // The longest square list of the rule (Xiangqi's General: both palaces, 18 squares).
  static constexpr std::size_t longest_list = [] {
    std::size_t longest = 0;
    for (const auto& list : rule.square_lists)
      longest = list.size() > longest ? list.size() : longest;
    return longest;
  }();
  // A place is a byte: the masks' places must all have one.
  static_assert(std::remove_cvref_t<decltype(rule.conflicts)>::places <= 256,
                "every place of the masks fits a byte");
  std::array<std::uint8_t, shape.columns * shape.rows> place_of_draws;
  std::array<std::array<std::uint8_t, longest_list>, most_figures> place_in_list{};

  explicit AttemptTables(const SquareNumberTable& numbers) {
    int smallest = numbers.at(1, 1);
    for (int column = 1; column <= shape.columns; ++column)
      for (int row = 1; row <= shape.rows; ++row)
        smallest = std::min(smallest, numbers.at(column, row));
    auto place = [&](Square s) {
      return static_cast<std::uint8_t>(numbers.at(s.column, s.row) - smallest);
    };
    for (int column = 1; column <= shape.columns; ++column)
      for (int row = 1; row <= shape.rows; ++row)
        place_of_draws[(column - 1) * shape.rows + row - 1] = place({column, row});
    for (std::size_t piece = 0; piece < rule.square_lists.size(); ++piece)
      for (std::size_t at = 0; at < rule.square_lists[piece].size(); ++at)
        place_in_list[piece][at] = place(rule.square_lists[piece][at]);
  }
};

// The squares of the attempt under way, by piece; written to the slots when it succeeds.
using PieceSquares = std::array<Square, most_figures>;

// A game whose pieces all get a column and a row draws the same pair of values for each
// piece, whichever piece it is. So the attempts run as one loop over pairs, free of branches:
// each pair is the next piece, tested against the mask of the pieces before it. The first
// piece is drawn once, so it is written into the look-ups instead: every square it conflicts
// with tests as all places, and its own place stays in the mask, so that those squares always
// conflict; a conflict sends the loop back to the second piece, on the mask of the first
// alone. The loop's one branch is its end, taken once a puzzle; a branch per piece would be
// missed by the processor on most attempts, since they end on a piece chosen at random.
template <const auto& rule, class Source>
[[gnu::always_inline]] inline long run_attempts_in_pairs(Source& source,
                                                         const AttemptTables<rule>& tables,
                                                         int first_place, PieceSquares& squares) {
  constexpr BoardShape shape = AttemptTables<rule>::shape;
  static_assert(rule.first_piece_once);
  static_assert(shape.columns * shape.rows <= 256,
                "a pair of draws, as drawn keeps it, fits a byte");
  using Place = std::remove_cvref_t<decltype(rule.conflicts.place[0])>;
  std::array<Place, shape.columns * shape.rows> place_of_draws;
  const auto& first = rule.conflicts.place[first_place];
  for (std::size_t at = 0; at < place_of_draws.size(); ++at) {
    place_of_draws[at] = rule.conflicts.place[tables.place_of_draws[at]];
    if (masks_meet(first.conflicts, place_of_draws[at].itself))
      place_of_draws[at].itself.fill(~0ULL);
  }
  auto held = first.itself;
  std::array<std::uint8_t, most_figures> drawn{};
  int piece = 1;
  long conflicts = 0;
  do {
    const int column = source.draw(shape.columns);
    const int row = source.draw(shape.rows);
    const int at = column * shape.rows + row;
    drawn[piece] = static_cast<std::uint8_t>(at);
    const auto& [added, itself] = place_of_draws[at];
    const std::uint64_t conflict = masks_meet(held, itself);
    const std::uint64_t kept = conflict - 1;  // all ones unless the piece conflicts
    for (std::size_t word = 0; word < held.size(); ++word)
      held[word] = ((held[word] | added[word]) & kept) | first.itself[word];
    piece = ((piece + 1) & static_cast<int>(kept)) | static_cast<int>(conflict);
    conflicts += static_cast<long>(conflict);
  } while (piece != rule.pieces);
  for (int other = 1; other < rule.pieces; ++other)
    squares[other] = {drawn[other] / shape.rows + 1, drawn[other] % shape.rows + 1};
  return conflicts + 1;
}

// The piece's square and its place in the masks: an index into its list, or a column and
// then a grid row.
template <const auto& rule, int piece, class Source>
[[gnu::always_inline]] inline int draw_square(Source& source, const AttemptTables<rule>& tables,
                                              Square& square) {
  constexpr std::size_t list_size = std::get<piece>(rule.square_lists).size();
  if constexpr (list_size != 0) {
    const int at = source.draw(static_cast<int>(list_size));
    square = std::get<piece>(rule.square_lists)[at];
    return tables.place_in_list[piece][at];
  } else {
    using Tables = AttemptTables<rule>;
    const int column = source.draw(Tables::shape.columns);
    const int row = source.draw(Tables::shape.rows);
    square = {column + 1, row + 1};
    return tables.place_of_draws[column * Tables::shape.rows + row];
  }
}

// The rest of an attempt of a game with square lists, piece by piece from piece First until
// the first conflict: each piece is tested against all the pieces before it at once, by their
// mask. The pieces are template arguments so that each draw is written out with its own list
// and board size.
template <const auto& rule, int first, class Source, class Mask, int... pieces>
[[gnu::always_inline]] inline bool rest_succeeds(Source& source, const AttemptTables<rule>& tables,
                                                 PieceSquares& squares, Mask held,
                                                 std::integer_sequence<int, pieces...>) {
  const auto draw_and_test = [&]<int piece>() {
    const int place = draw_square<rule, piece + first>(source, tables, squares[piece + first]);
    const auto& [added, itself] = rule.conflicts.place[place];
    if (masks_meet(held, itself)) return false;
    for (std::size_t word = 0; word < held.size(); ++word) held[word] |= added[word];
    return true;
  };
  return (draw_and_test.template operator()<pieces>() && ...);
}

// A game whose first two pieces come from square lists opens every attempt with the same two
// draws, so they run as a loop of their own over one table of every pair of the two lists:
// whether the pair conflicts, and the mask of both. Most attempts end there, so this loop,
// free of branches but its end, is most of the work; the pieces after it go one by one.
template <const auto& rule, class Source>
[[gnu::always_inline]] inline long run_attempts_from_lists(Source& source,
                                                           const AttemptTables<rule>& tables,
                                                           PieceSquares& squares) {
  static_assert(!rule.first_piece_once);
  constexpr std::span<const Square> first_list = std::get<0>(rule.square_lists);
  constexpr std::span<const Square> second_list = std::get<1>(rule.square_lists);
  constexpr int first_size = static_cast<int>(first_list.size());
  constexpr int second_size = static_cast<int>(second_list.size());
  static_assert(first_size != 0 && second_size != 0);
  using Mask = decltype(rule.conflicts.place[0].conflicts);
  std::array<std::uint8_t, first_size * second_size> pair_conflicts;
  std::array<Mask, first_size * second_size> pair_masks;
  for (int first = 0; first < first_size; ++first)
    for (int second = 0; second < second_size; ++second) {
      const auto& one = rule.conflicts.place[tables.place_in_list[0][first]];
      const auto& other = rule.conflicts.place[tables.place_in_list[1][second]];
      const int pair = first * second_size + second;
      pair_conflicts[pair] = static_cast<std::uint8_t>(masks_meet(one.conflicts, other.itself));
      for (std::size_t word = 0; word < Mask{}.size(); ++word)
        pair_masks[pair][word] = one.conflicts[word] | other.conflicts[word];
    }
  long attempts = 0;
  int pair;
  do {
    do {
      const int first = source.draw(first_size);
      pair = first * second_size + source.draw(second_size);
      ++attempts;
    } while (pair_conflicts[pair]);
  } while (!rest_succeeds<rule, 2>(source, tables, squares, pair_masks[pair],
                                   std::make_integer_sequence<int, rule.pieces - 2>{}));
  squares[0] = first_list[pair / second_size];
  squares[1] = second_list[pair % second_size];
  return attempts;
}

// The same attempts on the generator itself, one draw at a time, every draw worked alike
// whatever piece it turns out to be. Every list and board side of the game divides one fine
// range, so one value per draw, its unit value times that range floored, gives the draw of any
// piece by one more floored division: floor(floor(y) / m) is floor(y / m). Each value settles
// where an attempt that started two draws earlier would go: two draws on when its second piece
// does not fit the first, three when its third does not fit them, or nowhere when all three
// fit. A countdown to the draw that settles the attempt under way picks that answer without a
// jump, so the only branch on a random outcome is the one to an attempt whose three first
// pieces fit, about one in fourteen; its last two pieces are then drawn one by one as before.
// These are the look-ups of that loop: by fine value, built with the program, and by pair of
// pieces, built as each generation starts.
//
// The loop's names (run_attempts_draw_by_draw):
//   due     draws still to make until the attempt under way is settled: 3, 2 or 1 at the top of
//           the loop, 0 to leave it.
//   pair    the last two draws as a first and a second piece (the General and the Advisor), by
//           their index first * second_size + second; opened_pair the pair before it.
//   fields  fields[pair]: two bits per third piece (Elephant), the advance of an attempt that
//           opened with that pair: 2 when the pair does not fit (the attempt took two draws,
//           and the next one opens on the settling draw itself), 3 when this third piece does
//           not fit them (three draws), 0 when all three fit. Never 1.
//   settles 3 on the draw that settles the attempt (due == 1), else 0: the mask that lets the
//           advance through, and three more in the count of settled attempts.
// A trace of three attempts: the first fails at its Advisor, the second at its Elephant, the
// third fits its three first pieces.
//   draw  due  the draw                                   settles  advance  due after
//   0     3    attempt 1's General                        0        -        2
//   1     2    attempt 1's Advisor, which does not fit    0        -        1
//   2     1    settles attempt 1; attempt 2's General     3        2        2
//   3     2    attempt 2's Advisor                        0        -        1
//   4     1    attempt 2's Elephant, which does not fit   3        3        3
//   5     3    attempt 3's General                        0        -        2
//   6     2    attempt 3's Advisor                        0        -        1
//   7     1    attempt 3's Elephant, which fits           3        0        0: the loop ends
// The arithmetic holds only while these do:
//   - due is 1, 2 or 3 at the top of the loop, so (due - 2) >> 62 is 3 exactly when due is 1
//     (1 - 2 wraps to all ones) and 0 for 2 and 3;
//   - a field is 0, 2 or 3, and is let through only when due is 1, when due - 1 is 0: so
//     (due - 1) | advance is due - 1 or the advance, never a mix of both;
//   - the indices fit their bytes and the fields their word (the static_asserts below).
// The scripted source keeps the per-call loop (run_attempts_from_lists): a test's values come
// one call at a time, as unit values, not as generator steps this loop can take in registers;
// and that loop, written piece by piece, is what this one is held to. The
// tests that hold it: GenerationTest.UnscriptedGenerationDrawsWhatRandomUnitGives (this loop
// against the per-call one on the generator's own values, draw counts and state after),
// GenerationTest.MakesTheSameDrawsAsThePlainProcedure (the per-call loop against the tests'
// plain procedure), GenerationTest.ThousandsOfPuzzlesMeetEveryGuarantee, and the published
// codes in PuzzleCodePlayTest.ThePublishedDailyCodesOpenThePuzzlesOfTheirSeeds.
template <const auto& rule>
struct DrawByDraw {
  static constexpr std::span<const Square> first_list = std::get<0>(rule.square_lists);
  static constexpr std::span<const Square> second_list = std::get<1>(rule.square_lists);
  static constexpr std::span<const Square> third_list = std::get<2>(rule.square_lists);
  static constexpr int first_size = static_cast<int>(first_list.size());
  static constexpr int second_size = static_cast<int>(second_list.size());
  static constexpr int third_size = static_cast<int>(third_list.size());
  static constexpr BoardShape shape = AttemptTables<rule>::shape;
  static constexpr int fine = std::lcm(
      std::lcm(std::lcm(first_size, second_size), std::lcm(third_size, shape.columns)), shape.rows);
  static_assert(fine < 2048, "a fine value times the draw's 53 bits fits 64 bits");
  static_assert(fine % first_size == 0 && fine % second_size == 0 && fine % third_size == 0 &&
                    fine % shape.columns == 0 && fine % shape.rows == 0,
                "one floored division of a fine value gives the draw of any piece");
  static_assert(2 * third_size <= 32, "one two-bit field per third piece, in 32 bits");
  static_assert(first_size * second_size <= 256,
                "a pair's index, and a first piece's part of it, fit pair_of_first's bytes");
  static_assert(second_size <= 256 && 2 * (third_size - 1) < 256,
                "a second piece and a third's shift fit their bytes");

  // By fine value: the draw as a first piece (times the second list's size, the pair's
  // first index), as a second piece, and as a third (the shift to its field).
  struct FineTables {
    std::array<std::uint8_t, fine> pair_of_first, second, field_of_third;
  };
  static constexpr FineTables fine_tables = [] {
    FineTables t{};
    for (int f = 0; f < fine; ++f) {
      t.pair_of_first[f] = static_cast<std::uint8_t>(f / (fine / first_size) * second_size);
      t.second[f] = static_cast<std::uint8_t>(f / (fine / second_size));
      t.field_of_third[f] = static_cast<std::uint8_t>(2 * (f / (fine / third_size)));
    }
    return t;
  }();

  static int draw_of(unsigned fine_value, int n) {
    return static_cast<int>(fine_value) / (fine / n);
  }

  // By pair of a first and a second piece: the advance of an attempt that opens with them, by
  // third piece, in two bits each.
  std::array<std::uint32_t, first_size * second_size> fields;

  explicit DrawByDraw(const AttemptTables<rule>& tables) {
    const auto& places = rule.conflicts.place;
    const auto fits = [&](const auto& one, int list, int at) {
      return 1 - masks_meet(one.conflicts, places[tables.place_in_list[list][at]].itself);
    };
    // Three in the field of each third piece that fits beside one piece. A pair that fits
    // advances three past each third piece that does not fit beside both, and not at all past
    // one that does; a pair that does not fit advances two, whatever comes third.
    const auto spread = [&](const auto& one) {
      std::uint32_t fitting = 0;
      for (int third = 0; third < third_size; ++third)
        fitting |= static_cast<std::uint32_t>(3 * fits(one, 2, third)) << (2 * third);
      return fitting;
    };
    constexpr std::uint32_t all_three = (std::uint64_t{1} << (2 * third_size)) - 1;
    constexpr std::uint32_t all_two = all_three / 3 * 2;
    std::array<std::uint32_t, second_size> second_spread;
    for (int second = 0; second < second_size; ++second)
      second_spread[second] = spread(places[tables.place_in_list[1][second]]);
    for (int first = 0; first < first_size; ++first) {
      const auto& one = places[tables.place_in_list[0][first]];
      const std::uint32_t first_spread = spread(one);
      for (int second = 0; second < second_size; ++second) {
        const std::uint32_t stood = all_three & ~(first_spread & second_spread[second]);
        fields[first * second_size + second] = fits(one, 1, second) ? stood : all_two;
      }
    }
  }
};

// The attempts until one succeeds, draw by draw. The loop stops on the third piece's draw of
// the attempt whose three first pieces fit, so the state it hands back is the source's own.
template <const auto& rule>
[[gnu::always_inline]] inline long run_attempts_draw_by_draw(GeneratorSource& source,
                                                             const AttemptTables<rule>& tables,
                                                             PieceSquares& squares) {
  using Draws = DrawByDraw<rule>;
  const Draws draws(tables);
  const auto& fine = Draws::fine_tables;
  const auto& places = rule.conflicts.place;
  std::uint64_t settled = 0;  // three for each attempt settled
  for (;;) {
    auto state = source.state;
    std::uint64_t due = 3;            // draws to make until the attempt under way is settled
    std::uint64_t fields = 0;         // of the pair of the last two draws
    std::uint64_t pair = 0;           // the pair of the last two draws, by its index in the fields
    std::uint64_t opened_pair = 0;    // the one before: the first two of the attempt being settled
    std::uint64_t first_of_last = 0;  // the last draw as a first piece, ready for the next pair
    std::uint64_t value;
    do {
      value =
          static_cast<std::uint64_t>(GeneratorSource::value(next_random_bits(state), Draws::fine));
      // Three when the countdown is at one, this draw settling the attempt: the countdown then
      // takes the advance, and otherwise goes down by one. In arithmetic rather than a choice,
      // which the compiler would make a jump.
      const std::uint64_t settles = (due - 2) >> 62;
      const std::uint64_t advance = (fields >> fine.field_of_third[value]) & settles;
      opened_pair = pair;
      pair = first_of_last + fine.second[value];
      fields = draws.fields[pair];
      first_of_last = fine.pair_of_first[value];
      settled += settles;
      due = (due - 1) | advance;
    } while (due != 0);
    // The attempt that opened two draws back goes on with its last two pieces.
    source.state = state;
    const int first = static_cast<int>(opened_pair) / Draws::second_size;
    const int second = static_cast<int>(opened_pair) % Draws::second_size;
    const int third = Draws::draw_of(static_cast<unsigned>(value), Draws::third_size);
    auto held = places[tables.place_in_list[0][first]].conflicts;
    for (const auto& added : {places[tables.place_in_list[1][second]].conflicts,
                              places[tables.place_in_list[2][third]].conflicts})
      for (std::size_t word = 0; word < held.size(); ++word) held[word] |= added[word];
    if (rest_succeeds<rule, 3>(source, tables, squares, held,
                               std::make_integer_sequence<int, rule.pieces - 3>{})) {
      const long attempts = static_cast<long>(settled / 3);
      squares[0] = Draws::first_list[first];
      squares[1] = Draws::second_list[second];
      squares[2] = Draws::third_list[third];
      return attempts;
    }
  }
}

// Every pair once more, straight from the slots.
template <const auto& rule>
bool final_pass_accepts(const SquareNumberTable& numbers) {
  for (int a = 0; a < rule.pieces; ++a) {
    const Square& first = hidden_placement[rule.slots[a]];
    for (int b = a + 1; b < rule.pieces; ++b) {
      const Square& second = hidden_placement[rule.slots[b]];
      const int difference =
          numbers.at(first.column, first.row) - numbers.at(second.column, second.row);
      if (rule.conflicts.lists(std::abs(difference))) return false;
      if (rule.distinct_lines && (first.column == second.column || first.row == second.row))
        return false;
    }
  }
  return true;
}

template <const auto& rule, class Source>
void generate() {
  Source source;
  const SquareNumberTable& numbers = square_numbers(rule.variant);
  const AttemptTables<rule> tables(numbers);
  PieceSquares squares;
  int first_place = 0;
  if constexpr (rule.first_piece_once)
    first_place = draw_square<rule, 0>(source, tables, squares[0]);
  long attempts = 0;
  bool accepted;
  do {
    if constexpr (rule.first_piece_once) {
      attempts += run_attempts_in_pairs<rule>(source, tables, first_place, squares);
    } else if constexpr (std::is_same_v<Source, GeneratorSource>) {
      attempts += run_attempts_draw_by_draw<rule>(source, tables, squares);
    } else {
      attempts += run_attempts_from_lists<rule>(source, tables, squares);
    }
    for (int piece = 0; piece < rule.pieces; ++piece)
      hidden_placement[rule.slots[piece]] = squares[piece];
    accepted = final_pass_accepts<rule>(numbers);
  } while (!accepted);
  source.give_back();
  generation_attempts = attempts;
}

template <const auto& rule>
void generate() {
  if (scripted_random_unit != nullptr)
    generate<rule, ScriptedSource>();
  else
    generate<rule, GeneratorSource>();
}

// One generation per game, in the order of puzzle_games' rows. The rules and their attempt
// tables are this file's own, so the generations stay here rather than in the row.
constexpr auto generations = std::to_array<void (*)()>(
    {generate<chess_rule>, generate<makruk_rule>, generate<xiangqi_rule>, generate<shogi_rule>});
static_assert(generations.size() == variant_count, "one generation per game");

}  // namespace

int random_draw(int n, int base) { return floor_of_product(random_unit(), n) + base; }

void generate_puzzle(Variant variant) { generations[static_cast<std::size_t>(variant)](); }

}  // namespace kerval
