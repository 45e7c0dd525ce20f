// Each game's rule of generation, as data: which figures it draws in which order, from which
// square lists, and which square differences conflict. generate.cpp works them; the tests'
// own generation (tests/support/plain_generation.hpp) is written apart from them.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "board/board.hpp"
#include "puzzle/conflict_masks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_games.hpp"
#include "puzzle/xiangqi_regions.hpp"

namespace kerval {

// The masks of each list, one word for the 64 squares of the 8x8 board, two for the others.
inline constexpr auto chess_conflict_masks =
    conflict_masks<1>(difference_table(chess_forbidden_differences));
inline constexpr auto xiangqi_conflict_masks =
    conflict_masks<2>(difference_table(xiangqi_forbidden_differences));
inline constexpr auto shogi_conflict_masks =
    conflict_masks<2>(difference_table(shogi_forbidden_differences));

// How one game draws its pieces. Pieces are drawn in slot order; a piece without a square list
// gets a column and then a grid row.
template <std::size_t Words>
struct GenerationRule {
  Variant variant;
  int pieces;
  std::array<int, most_figures> slots;
  std::array<std::span<const Square>, most_figures> square_lists;
  bool first_piece_once;  // drawn before the attempts and never again
  bool distinct_lines;    // the final pass also wants five columns and five grid rows
  const ConflictMasks<Words>& conflicts;
};

// The General, the Advisor and the Elephant come from their lists; the Horse and the Chariot
// get a column and a grid row.
inline constexpr std::array<std::span<const Square>, most_figures> xiangqi_lists = {
    general_squares, advisor_squares, elephant_squares};

// clang-format off
//                                              game         pieces  slot order       lists          once   lines  differences
inline constexpr GenerationRule<1> chess_rule   = {Variant::Chess,   5, {1, 2, 3, 4, 5}, {},            true,  false, chess_conflict_masks};
inline constexpr GenerationRule<1> makruk_rule  = {Variant::Makruk,  4, {1, 2, 4, 5},    {},            true,  false, chess_conflict_masks};
inline constexpr GenerationRule<2> xiangqi_rule = {Variant::Xiangqi, 5, {1, 2, 3, 4, 5}, xiangqi_lists, false, true,  xiangqi_conflict_masks};
inline constexpr GenerationRule<2> shogi_rule   = {Variant::Shogi,   5, {1, 3, 5, 6, 7}, {},            true,  true,  shogi_conflict_masks};
// clang-format on

// A rule draws the figures of its game's roster, in the roster's order.
template <std::size_t Words>
constexpr bool follows_roster(const GenerationRule<Words>& rule) {
  const std::span<const Figure> figures = roster(rule.variant);
  if (rule.pieces != static_cast<int>(figures.size())) return false;
  for (std::size_t k = 0; k < figures.size(); ++k)
    if (rule.slots[k] != figures[k].slot) return false;
  return true;
}
static_assert(follows_roster(chess_rule) && follows_roster(makruk_rule) &&
                  follows_roster(xiangqi_rule) && follows_roster(shogi_rule),
              "each game's rule draws its roster's figures");

}  // namespace kerval
