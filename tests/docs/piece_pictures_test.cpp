// The table of piece pictures: one per figure of every game, squares named as the player types
// them, and the alternative text listing what the figure attacks.
#include "piece_pictures.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kerval {
namespace {

TEST(PiecePictures, EveryFigureOfEveryGameHasOnePictureInFigureOrder) {
  std::vector<std::string> expected;
  for (Variant variant : all_variants)
    for (int figure = 1; figure <= board_shape(variant).figures; ++figure)
      expected.push_back(game_file_name(variant) + " " + std::to_string(figure));
  std::vector<std::string> shown;
  for (const PiecePicture& p : piece_pictures())
    shown.push_back(game_file_name(p.variant) + " " + std::to_string(p.figure));
  EXPECT_EQ(shown, expected);
}

TEST(PiecePictures, SquaresAreNamedAsTyped) {
  // [game, typed, column, grid row]: B1 is the bottom row's second square, 0 the Xiangqi top row.
  struct Case {
    Variant variant;
    std::string typed;
    Square square;
  };
  const Case cases[] = {
      {Variant::Chess, "B1", {2, 8}},    {Variant::Makruk, "H8", {8, 1}},
      {Variant::Xiangqi, "B1", {2, 10}}, {Variant::Xiangqi, "E0", {5, 1}},
      {Variant::Shogi, "I9", {9, 1}},    {Variant::Shogi, "A1", {1, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_square(c.variant, c.typed), c.square) << c.typed;
    EXPECT_EQ(square_name(c.variant, c.square), c.typed) << c.typed;
  }
}

TEST(PiecePictures, EverySquareShownTeachesSomethingAndNoFigureHidesAnother) {
  for (const PiecePicture& p : piece_pictures()) {
    const auto attacked = attacked_squares(p);
    EXPECT_FALSE(attacked.empty()) << picture_file(p);
    for (auto typed : p.squares) {
      const Square own = typed_square(p.variant, typed);
      for (Square s : attacked) EXPECT_NE(s, own) << picture_file(p) << " " << typed;
    }
  }
}

const PiecePicture& picture_of(Variant variant, int figure) {
  for (const PiecePicture& p : piece_pictures())
    if (p.variant == variant && p.figure == figure) return p;
  throw std::out_of_range("no picture");
}

TEST(PiecePictures, AltTextNamesTheFigureAndEverySquareItAttacks) {
  // The Elephant on the river bank: (3, 6) adds (1, 8) and (5, 8), never across the river.
  EXPECT_EQ(picture_alt(picture_of(Variant::Xiangqi, 3)),
            "Xiangqi Elephant on C5; the squares it attacks are marked: A3, E3.");
  // The Knight from a corner, H1 = (8, 8), adds (6, 7) and (7, 6), besides its eight from D4.
  EXPECT_EQ(picture_alt(picture_of(Variant::Chess, 4)),
            "Chess Knight on D4 and on H1; the squares it attacks are marked: C6, E6, B5, F5, B3, "
            "F3, G3, C2, E2, F2.");
  // The Advisor: all four corners from the palace centre E2, only the centre from corner F0.
  EXPECT_EQ(picture_alt(picture_of(Variant::Xiangqi, 2)),
            "Xiangqi Advisor on E2 and on F0; the squares it attacks are marked: E9, D3, F3, D1, "
            "F1.");
}

}  // namespace
}  // namespace kerval
