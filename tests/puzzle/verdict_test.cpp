// The verdict judges by the counts: every placement that explains them is right, others wrong.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_name.hpp"
#include "platform/random.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_games.hpp"
#include "puzzle/verdict.hpp"
#include "solver.hpp"

namespace kerval {
namespace {

// The grids are cleared first because the attacks of each figure are added on top of what they
// hold; counts left from the puzzle before would make the solver and the verdict judge a mixture.
void new_puzzle(Variant variant) {
  clear_count_grids();
  generate_puzzle(variant);
  for (const Figure& figure : roster(variant)) figure.count_attacks();
}

// A Placement counts figures from 0 and rows as on the grid, while the player's entry counts
// figures from 1 and takes the row as labelled. The reset empties the entries beyond the game's
// figures.
void type_in(Variant variant, const Placement& placement) {
  player_placement = {};
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
    const Square square = placement[figure - 1];
    player_placement[figure] = {square.column, grid_row_to_label_row(variant, square.row)};
  }
}

class VerdictTest : public ::testing::TestWithParam<Variant> {
 protected:
  void SetUp() override {
    build_square_numbers();
    seed_random(2024);
  }
};

TEST_P(VerdictTest, EverySolverAnswerIsRightAndTheHiddenPlacementIsOneOfThem) {
  const Variant variant = GetParam();
  for (int puzzle = 0; puzzle < 200; ++puzzle) {
    new_puzzle(variant);
    const auto answers = solve_counts(variant, count_grid(variant));
    ASSERT_FALSE(answers.empty());
    EXPECT_NE(std::find(answers.begin(), answers.end(), hidden_figures(variant)), answers.end());
    // Only the player's entry changes from answer to answer; the counts stay those of the hidden
    // placement.
    for (const Placement& answer : answers) {
      type_in(variant, answer);
      EXPECT_TRUE(placement_explains_counts(variant));
    }
  }
}

TEST_P(VerdictTest, AnAnswerTheCountsDoNotAllowIsWrong) {
  const Variant variant = GetParam();
  const int columns = board_shape(variant).columns;
  for (int puzzle = 0; puzzle < 100; ++puzzle) {
    new_puzzle(variant);
    const auto answers = solve_counts(variant, count_grid(variant));
    // Every single-square move of every figure: right exactly when the solver lists it.
    for (int figure = 0; figure < board_shape(variant).figures; ++figure) {
      Placement moved = hidden_figures(variant);
      // One column to the right, wrapping at the edge: with 8 columns, 3 becomes 4 and 8 becomes
      // 1.
      moved[figure].column = moved[figure].column % columns + 1;
      type_in(variant, moved);
      // The moved figure may still explain the counts, so the solver's list decides which verdict
      // is expected.
      const bool allowed = std::find(answers.begin(), answers.end(), moved) != answers.end();
      EXPECT_EQ(placement_explains_counts(variant), allowed) << "figure " << figure + 1;
    }
  }
}

TEST_P(VerdictTest, TwoFiguresOnOneSquareAreNeverRight) {
  const Variant variant = GetParam();
  new_puzzle(variant);
  Placement doubled = hidden_figures(variant);
  doubled[1] = doubled[0];
  type_in(variant, doubled);
  EXPECT_FALSE(placement_explains_counts(variant));
}

// The counts shown are those of the doubled placement itself, so only the rule that the pieces
// stand on distinct squares tells it wrong.
TEST_P(VerdictTest, TwoFiguresOnOneSquareAreWrongEvenWhereTheirCountsAreShown) {
  const Variant variant = GetParam();
  new_puzzle(variant);
  Placement doubled = hidden_figures(variant);
  doubled[1] = doubled[0];
  // The counts of the hidden placement must go first, so that the grid holds those of the doubled
  // one alone.
  clear_count_grids();
  for (int figure = 0; figure < board_shape(variant).figures; ++figure)
    add_attacks(roster(variant)[figure].moves, doubled[figure], count_grid(variant));
  type_in(variant, doubled);
  EXPECT_FALSE(placement_explains_counts(variant));
}

INSTANTIATE_TEST_SUITE_P(EveryGame, VerdictTest, ::testing::ValuesIn(all_variants), game_name);

TEST(XiangqiVerdictTest, ThePalaceCornersOfTheAdvisorAreInterchangeable) {
  build_square_numbers();
  seed_random(7);
  int seen = 0;
  for (int puzzle = 0; puzzle < 300 && seen < 20; ++puzzle) {
    new_puzzle(Variant::Xiangqi);
    const Square advisor = hidden_placement[2];
    // From a corner the advisor attacks only the palace's centre, so the four corners give the
    // same counts; from the centre it attacks the corners instead.
    if (advisor.column == 5) continue;
    // The lower row of the palace's corners: an advisor on row 10 gives 8, hence corners on rows 8
    // and 10.
    const int near = advisor.row <= 3 ? 1 : 8;
    const auto answers = solve_counts(Variant::Xiangqi, count_grid_xiangqi);
    for (Square corner :
         {Square{4, near}, Square{6, near}, Square{4, near + 2}, Square{6, near + 2}}) {
      Placement answer = hidden_figures(Variant::Xiangqi);
      answer[1] = corner;
      // The advisor itself accounts for one; a count of 2 means another figure stands there.
      const bool free = std::count(answer.begin(), answer.end(), corner) == 1;
      if (!free) continue;
      ++seen;
      EXPECT_NE(std::find(answers.begin(), answers.end(), answer), answers.end());
      type_in(Variant::Xiangqi, answer);
      EXPECT_TRUE(placement_explains_counts(Variant::Xiangqi));
    }
  }
  // Without enough corners tried, the test could pass having checked nothing.
  EXPECT_GE(seen, 20);
}

}  // namespace
}  // namespace kerval
