// Puzzle generation: draw by draw under a scripted random source, and at scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "plain_generation.hpp"
#include "platform/random.hpp"
#include "puzzle/generate.hpp"

namespace kerval {
namespace {

constexpr double largest_below_one = 0x1.fffffffffffffp-1;

// The scripted random source: values are handed out in order; running out is a test failure.
struct ScriptRanOut {};
std::vector<double> script;
std::size_t consumed = 0;

double next_scripted_value() {
  if (consumed == script.size()) throw ScriptRanOut{};
  return script[consumed++];
}

// A seeded stream for runs too long to script by hand; it counts what it hands out.
std::mt19937_64 stream;
long streamed = 0;
double next_streamed_value() {
  ++streamed;
  return static_cast<double>(stream() >> 11) * 0x1.0p-53;
}

// Each game's slots in drawing order, and whether its first piece is drawn once per puzzle.
std::vector<int> slot_order(Variant variant) {
  switch (variant) {
    case Variant::Makruk: return {1, 2, 4, 5};
    case Variant::Shogi: return {1, 3, 5, 6, 7};
    default: return {1, 2, 3, 4, 5};
  }
}
bool first_piece_once(Variant variant) { return variant != Variant::Xiangqi; }

class GenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    build_square_numbers();
    script.clear();
    consumed = 0;
    scripted_random_unit = next_scripted_value;
  }
  void TearDown() override { scripted_random_unit = nullptr; }

  // A value that random_draw(n, 1) turns into k; the ends of the range use 0 and the largest
  // value below 1, so that every script also exercises them.
  static void push(int k, int n) {
    script.push_back(k == 1 ? 0.0 : k == n ? largest_below_one : (k - 0.5) / n);
  }

  // The values that draw the given square for a piece: an index into a Xiangqi list, or a
  // column followed by a grid row.
  static void push_piece(Variant variant, int piece, Square square) {
    if (variant == Variant::Xiangqi && piece < 3) {
      const std::vector<Square>* lists[] = {&plain::general_squares, &plain::advisor_squares,
                                            &plain::elephant_squares};
      const auto& list = *lists[piece];
      const auto at = std::find(list.begin(), list.end(), square);
      ASSERT_NE(at, list.end()) << "not a square of that list";
      push(static_cast<int>(at - list.begin()) + 1, static_cast<int>(list.size()));
      return;
    }
    push(square.column, board_shape(variant).columns);
    push(square.row, board_shape(variant).rows);
  }
};

TEST_F(GenerationTest, RandomDrawCoversItsRangeFromZeroToJustBelowOne) {
  for (int n : {8, 9, 10, 14, 18}) {
    script = {0.0, largest_below_one};
    consumed = 0;
    EXPECT_EQ(random_draw(n, 1), 1) << n;
    EXPECT_EQ(random_draw(n, 1), n) << n;
  }
  script = {0.0, largest_below_one};
  consumed = 0;
  EXPECT_EQ(random_draw(8, -3), -3);
  EXPECT_EQ(random_draw(8, -3), 4);
}

TEST_F(GenerationTest, RandomDrawFloorsTheExactProduct) {
  // On the 8x8 board k/8 is exact: it starts value k + 1, and the value just below it does not.
  for (int k = 1; k < 8; ++k) {
    script = {k / 8.0, std::nextafter(k / 8.0, 0.0)};
    consumed = 0;
    EXPECT_EQ(random_draw(8, 1), k + 1) << k;
    EXPECT_EQ(random_draw(8, 1), k) << k;
  }
  // u = m / 2^53 with 9m = 2^54 - 1, so 9u = 2 - 2^-53 lies below 2 although the product
  // rounds to 2 in double; the next double above u gives 9u above 2.
  const double u = static_cast<double>(((std::uint64_t{1} << 54) - 1) / 9) * 0x1.0p-53;
  script = {u, std::nextafter(u, 1.0)};
  consumed = 0;
  EXPECT_EQ(random_draw(9, 1), 2);
  EXPECT_EQ(random_draw(9, 1), 3);
}

// One scripted generation: the attempts in order, each listing its pieces from the first piece
// up to the one that conflicts; the last attempt succeeds. In Chess, Makruk and Shogi the first
// piece comes from the first attempt only, since later attempts do not draw it again.
struct ScriptedRun {
  const char* what;
  Variant variant;
  std::vector<std::vector<Square>> attempts;
};

// Valid placements in slot order, and the same squares handed out in another order, so that a
// restart at the wrong piece is seen in the result.
const std::vector<Square> chess_valid = {{1, 1}, {2, 4}, {3, 7}, {5, 2}, {6, 5}};
const std::vector<Square> chess_retry = {{1, 1}, {6, 5}, {5, 2}, {3, 7}, {2, 4}};
const std::vector<Square> makruk_valid = {{1, 1}, {2, 4}, {3, 7}, {5, 2}};
const std::vector<Square> makruk_retry = {{1, 1}, {5, 2}, {3, 7}, {2, 4}};
const std::vector<Square> shogi_valid = {{1, 1}, {5, 7}, {4, 2}, {8, 9}, {2, 5}};
const std::vector<Square> shogi_retry = {{1, 1}, {2, 5}, {8, 9}, {4, 2}, {5, 7}};
const std::vector<Square> xiangqi_valid = {{6, 1}, {4, 10}, {7, 6}, {9, 3}, {1, 9}};
const std::vector<Square> xiangqi_retry = {{5, 1}, {6, 10}, {7, 6}, {9, 2}, {1, 9}};

// A prefix of a valid placement followed by one conflicting piece.
std::vector<Square> prefix_then(const std::vector<Square>& valid, std::size_t pieces,
                                Square conflicting) {
  std::vector<Square> attempt(valid.begin(), valid.begin() + pieces);
  attempt.push_back(conflicting);
  return attempt;
}

std::vector<ScriptedRun> scripted_runs() {
  using V = Variant;
  const auto& cv = chess_valid;
  const auto& mv = makruk_valid;
  const auto& sv = shogi_valid;
  const auto& xv = xiangqi_valid;
  return {
      {"chess, no conflict", V::Chess, {cv}},
      {"chess queen against king", V::Chess, {prefix_then(cv, 1, {1, 2}), chess_retry}},
      {"chess bishop against king", V::Chess, {prefix_then(cv, 2, {4, 1}), chess_retry}},
      {"chess bishop against queen", V::Chess, {prefix_then(cv, 2, {2, 5}), chess_retry}},
      {"chess knight against king", V::Chess, {prefix_then(cv, 3, {6, 3}), chess_retry}},
      {"chess knight against queen", V::Chess, {prefix_then(cv, 3, {7, 4}), chess_retry}},
      {"chess knight against bishop", V::Chess, {prefix_then(cv, 3, {4, 7}), chess_retry}},
      {"chess rook against king", V::Chess, {prefix_then(cv, 4, {8, 8}), chess_retry}},
      {"chess rook against queen", V::Chess, {prefix_then(cv, 4, {8, 4}), chess_retry}},
      {"chess rook against bishop", V::Chess, {prefix_then(cv, 4, {8, 3}), chess_retry}},
      {"chess rook against knight", V::Chess, {prefix_then(cv, 4, {6, 2}), chess_retry}},
      {"chess, three failed attempts",
       V::Chess,
       {prefix_then(cv, 1, {1, 2}), prefix_then(cv, 2, {2, 5}), prefix_then(cv, 4, {6, 2}),
        chess_retry}},
      // 108 and 109: no common line, but one apart in number.
      {"chess (1,8) against (2,1)",
       V::Chess,
       {{{1, 8}, {2, 1}}, {{1, 8}, {3, 3}, {4, 6}, {6, 1}, {7, 4}}}},
      // 106 and 141: five diagonal steps apart.
      {"chess (1,6) against (6,1)",
       V::Chess,
       {{{1, 6}, {6, 1}}, {{1, 6}, {3, 1}, {4, 4}, {5, 7}, {7, 2}}}},
      {"makruk, no conflict", V::Makruk, {mv}},
      {"makruk seed against lord", V::Makruk, {prefix_then(mv, 1, {1, 2}), makruk_retry}},
      {"makruk horse against lord", V::Makruk, {prefix_then(mv, 2, {4, 1}), makruk_retry}},
      {"makruk horse against seed", V::Makruk, {prefix_then(mv, 2, {2, 5}), makruk_retry}},
      {"makruk boat against lord", V::Makruk, {prefix_then(mv, 3, {6, 3}), makruk_retry}},
      {"makruk boat against seed", V::Makruk, {prefix_then(mv, 3, {6, 8}), makruk_retry}},
      {"makruk boat against horse", V::Makruk, {prefix_then(mv, 3, {3, 8}), makruk_retry}},
      {"shogi, no conflict", V::Shogi, {sv}},
      {"shogi bishop against king", V::Shogi, {prefix_then(sv, 1, {1, 2}), shogi_retry}},
      {"shogi rook against king", V::Shogi, {prefix_then(sv, 2, {1, 4}), shogi_retry}},
      {"shogi rook against bishop", V::Shogi, {prefix_then(sv, 2, {2, 4}), shogi_retry}},
      {"shogi horse against king", V::Shogi, {prefix_then(sv, 3, {1, 6}), shogi_retry}},
      {"shogi horse against bishop", V::Shogi, {prefix_then(sv, 3, {5, 6}), shogi_retry}},
      {"shogi horse against rook", V::Shogi, {prefix_then(sv, 3, {4, 3}), shogi_retry}},
      {"shogi dragon against king", V::Shogi, {prefix_then(sv, 4, {7, 3}), shogi_retry}},
      {"shogi dragon against bishop", V::Shogi, {prefix_then(sv, 4, {6, 5}), shogi_retry}},
      {"shogi dragon against rook", V::Shogi, {prefix_then(sv, 4, {4, 3}), shogi_retry}},
      {"shogi dragon against horse", V::Shogi, {prefix_then(sv, 4, {9, 4}), shogi_retry}},
      {"xiangqi, no conflict", V::Xiangqi, {xv}},
      {"xiangqi advisor against general", V::Xiangqi, {prefix_then(xv, 1, {4, 1}), xiangqi_retry}},
      {"xiangqi elephant against general", V::Xiangqi, {prefix_then(xv, 2, {3, 1}), xiangqi_retry}},
      {"xiangqi elephant against advisor",
       V::Xiangqi,
       {prefix_then(xv, 2, {3, 10}), xiangqi_retry}},
      {"xiangqi horse against general", V::Xiangqi, {prefix_then(xv, 3, {1, 1}), xiangqi_retry}},
      {"xiangqi horse against advisor", V::Xiangqi, {prefix_then(xv, 3, {2, 8}), xiangqi_retry}},
      {"xiangqi horse against elephant", V::Xiangqi, {prefix_then(xv, 3, {1, 4}), xiangqi_retry}},
      {"xiangqi chariot against general", V::Xiangqi, {prefix_then(xv, 4, {6, 1}), xiangqi_retry}},
      {"xiangqi chariot against advisor", V::Xiangqi, {prefix_then(xv, 4, {4, 10}), xiangqi_retry}},
      {"xiangqi chariot against elephant", V::Xiangqi, {prefix_then(xv, 4, {5, 5}), xiangqi_retry}},
      {"xiangqi chariot against horse", V::Xiangqi, {prefix_then(xv, 4, {9, 2}), xiangqi_retry}},
      {"xiangqi, two failed attempts",
       V::Xiangqi,
       {prefix_then(xv, 1, {4, 1}), prefix_then(xiangqi_retry, 3, {2, 1}), xiangqi_valid}},
  };
}

// Each conflict restarts where the game restarts (the second piece, or the General in
// Xiangqi), the first piece of Chess, Makruk and Shogi is never drawn again, and generation
// takes exactly the values the procedure draws. Every unused slot holds a square of the final
// placement, so a piece tested against a stale slot would conflict and run off the script.
TEST_F(GenerationTest, ConflictsRestartWhereEachGameRestarts) {
  for (const ScriptedRun& run : scripted_runs()) {
    SCOPED_TRACE(run.what);
    const Variant variant = run.variant;
    const std::vector<int> slots = slot_order(variant);
    const bool once = first_piece_once(variant);
    script.clear();
    consumed = 0;
    if (once) push_piece(variant, 0, run.attempts.front().front());
    for (const auto& attempt : run.attempts)
      for (std::size_t piece = once ? 1 : 0; piece < attempt.size(); ++piece)
        push_piece(variant, static_cast<int>(piece), attempt[piece]);

    const Square stale = run.attempts.back()[1];
    for (int slot = 1; slot <= 7; ++slot) hidden_placement[slot] = stale;
    try {
      generate_puzzle(variant);
    } catch (const ScriptRanOut&) {
      ADD_FAILURE() << "drew more values than the procedure";
      continue;
    }
    EXPECT_EQ(consumed, script.size()) << "drew fewer values than the procedure";
    EXPECT_EQ(generation_attempts, static_cast<long>(run.attempts.size()));
    for (std::size_t piece = 0; piece < slots.size(); ++piece) {
      const Square expected =
          once && piece == 0 ? run.attempts.front()[0] : run.attempts.back()[piece];
      EXPECT_EQ(hidden_placement[slots[piece]], expected) << "slot " << slots[piece];
    }
    for (int slot = 1; slot <= 7; ++slot) {
      if (std::find(slots.begin(), slots.end(), slot) == slots.end()) {
        EXPECT_EQ(hidden_placement[slot], stale) << "unused slot " << slot;
      }
    }
  }
}

// The final pass could only reject a placement whose slot tests passed through its column and
// row test, and that never happens: on every board two squares of one column or one row always
// differ by a listed value. So in every game an attempt whose last piece passes its test ends
// generation (the scripted runs above see no further draw).
TEST_F(GenerationTest, TwoPiecesOnOneLineAlwaysConflictThroughTheListAlone) {
  const std::pair<Variant, std::span<const int>> games[] = {
      {Variant::Chess, chess_forbidden_differences},
      {Variant::Xiangqi, xiangqi_forbidden_differences},
      {Variant::Shogi, shogi_forbidden_differences},
  };
  for (const auto& [variant, list] : games) {
    const BoardShape& shape = board_shape(variant);
    const SquareNumberTable& numbers = square_numbers(variant);
    for (int c1 = 1; c1 <= shape.columns; ++c1)
      for (int g1 = 1; g1 <= shape.rows; ++g1)
        for (int c2 = 1; c2 <= shape.columns; ++c2)
          for (int g2 = 1; g2 <= shape.rows; ++g2) {
            if (c1 != c2 && g1 != g2) continue;
            const int difference = std::abs(numbers.at(c1, g1) - numbers.at(c2, g2));
            EXPECT_NE(std::find(list.begin(), list.end(), difference), list.end())
                << static_cast<int>(variant) << ": (" << c1 << "," << g1 << ") (" << c2 << "," << g2
                << ")";
          }
  }
}

// The engine and the plain procedure, fed the same values, end on the same placement after
// the same number of values and attempts.
TEST_F(GenerationTest, MakesTheSameDrawsAsThePlainProcedure) {
  scripted_random_unit = next_streamed_value;
  for (Variant variant : all_variants) {
    SCOPED_TRACE(static_cast<int>(variant));
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      HiddenPlacement start;
      for (int slot = 1; slot <= 7; ++slot) start[slot] = {slot, 8 - slot};
      hidden_placement = start;
      stream.seed(seed);
      streamed = 0;
      generate_puzzle(variant);
      const long engine_values = streamed;

      HiddenPlacement plain_placement = start;
      long plain_attempts = 0;
      stream.seed(seed);
      streamed = 0;
      plain::generate_puzzle(variant, next_streamed_value, plain_placement, plain_attempts);
      ASSERT_EQ(engine_values, streamed) << "seed " << seed;
      ASSERT_EQ(generation_attempts, plain_attempts) << "seed " << seed;
      for (int slot = 1; slot <= 7; ++slot)
        ASSERT_EQ(hidden_placement[slot], plain_placement[slot]) << "seed " << seed;
    }
  }
}

// The real random source, handed out through the script hook one random_unit call at a time.
double through_random_unit() {
  scripted_random_unit = nullptr;
  const double u = random_unit();
  scripted_random_unit = through_random_unit;
  return u;
}

// Unscripted, generation takes the generator's steps itself: it must end on the placement that
// one random_unit call per draw gives, and leave the generator where those calls leave it.
TEST_F(GenerationTest, UnscriptedGenerationDrawsWhatRandomUnitGives) {
  for (Variant variant : all_variants) {
    SCOPED_TRACE(static_cast<int>(variant));
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
      scripted_random_unit = nullptr;
      seed_random(seed);
      generate_puzzle(variant);
      const HiddenPlacement placement = hidden_placement;
      const long attempts = generation_attempts;
      const auto state = random_state;

      scripted_random_unit = through_random_unit;
      seed_random(seed);
      generate_puzzle(variant);
      ASSERT_EQ(generation_attempts, attempts) << "seed " << seed;
      ASSERT_EQ(random_state, state) << "seed " << seed;
      for (int slot = 1; slot <= 7; ++slot)
        ASSERT_EQ(hidden_placement[slot], placement[slot]) << "seed " << seed;
    }
  }
}

// Region tests written from the board's description, apart from the engine's lists.
bool on_palace(Square s) { return s.column >= 4 && s.column <= 6 && (s.row <= 3 || s.row >= 8); }
bool on_palace_point(Square s) {
  if (!on_palace(s)) return false;
  const bool corner = s.column != 5 && (s.row == 1 || s.row == 3 || s.row == 8 || s.row == 10);
  const bool centre = s.column == 5 && (s.row == 2 || s.row == 9);
  return corner || centre;
}
bool on_elephant_point(Square s) {
  static const std::set<std::pair<int, int>> points = {{3, 1}, {7, 1}, {1, 3},  {5, 3}, {9, 3},
                                                       {3, 5}, {7, 5}, {3, 6},  {7, 6}, {1, 8},
                                                       {5, 8}, {9, 8}, {3, 10}, {7, 10}};
  return points.contains({s.column, s.row});
}

TEST_F(GenerationTest, ThousandsOfPuzzlesMeetEveryGuarantee) {
  scripted_random_unit = nullptr;
  const Square untouched = {-4, 77};
  for (Variant variant : all_variants) {
    SCOPED_TRACE(static_cast<int>(variant));
    const BoardShape& shape = board_shape(variant);
    const std::vector<int> slots = slot_order(variant);
    const int puzzles = variant == Variant::Chess ? 5000 : 10000;
    std::set<std::pair<int, int>> first_piece_squares;
    seed_random(20240 + static_cast<int>(variant));
    for (int puzzle = 0; puzzle < puzzles; ++puzzle) {
      for (int slot = 1; slot <= 7; ++slot) hidden_placement[slot] = untouched;
      generate_puzzle(variant);
      for (int slot = 1; slot <= 7; ++slot) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) {
          ASSERT_EQ(hidden_placement[slot], untouched) << "slot " << slot;
        }
      }
      for (std::size_t a = 0; a < slots.size(); ++a) {
        const Square p = hidden_placement[slots[a]];
        ASSERT_TRUE(p.column >= 1 && p.column <= shape.columns && p.row >= 1 && p.row <= shape.rows)
            << "slot " << slots[a];
        for (std::size_t b = a + 1; b < slots.size(); ++b) {
          const Square q = hidden_placement[slots[b]];
          ASSERT_FALSE(plain::conflict(variant, p, q)) << slots[a] << " and " << slots[b];
          ASSERT_NE(p.column, q.column);
          ASSERT_NE(p.row, q.row);
        }
      }
      if (variant == Variant::Xiangqi) {
        ASSERT_TRUE(on_palace(hidden_placement[1]));
        ASSERT_TRUE(on_palace_point(hidden_placement[2]));
        ASSERT_TRUE(on_elephant_point(hidden_placement[3]));
      }
      first_piece_squares.insert({hidden_placement[1].column, hidden_placement[1].row});
    }
    // The first piece of Chess, Makruk and Shogi is drawn once from the whole board, and every
    // square has a completion, so every square turns up.
    if (first_piece_once(variant)) {
      EXPECT_EQ(first_piece_squares.size(), static_cast<std::size_t>(shape.columns * shape.rows));
    }
  }
}

}  // namespace
}  // namespace kerval
