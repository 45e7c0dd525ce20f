// Puzzle generation written out plainly, step by step as the procedure reads: the tests hold
// the engine to it draw for draw, and the bench measures the engine against it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "board/board.hpp"

namespace kerval::plain {

// Numbers a square so that `conflict` can look up differences. Xiangqi counts along its rows, the
// others along their columns: chess column 2, row 3 gives 100 + 8 + 3 = 111. The 100 cancels out
// in a difference.
inline int square_number(Variant variant, Square s) {
  switch (variant) {
    case Variant::Xiangqi: return 100 + 9 * (s.row - 1) + s.column;
    case Variant::Shogi: return 100 + 9 * (s.column - 1) + s.row;
    case Variant::Chess:
    case Variant::Makruk: return 100 + 8 * (s.column - 1) + s.row;
  }
  std::abort();  // no game of that value
}

// For chess and Makruk, 0 is the same square, 1 to 7 cover a shared column, multiples of 8 a
// shared row, multiples of 7 and 9 the diagonals, and 6, 10, 15 and 17 the knight's jumps.
inline const std::vector<int>& forbidden_differences(Variant variant) {
  static const std::vector<int> chess = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                         14, 15, 16, 17, 18, 21, 24, 27, 28, 32, 35,
                                         36, 40, 42, 45, 48, 49, 54, 56, 63};
  static const std::vector<int> xiangqi = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                           16, 17, 18, 19, 20, 24, 27, 30, 32, 36, 40, 45,
                                           48, 50, 54, 56, 60, 63, 64, 70, 72, 80, 81};
  static const std::vector<int> shogi = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         16, 17, 18, 19, 20, 24, 27, 30, 32, 36, 40, 45,
                                         48, 50, 54, 56, 60, 63, 64, 70, 72, 80};
  switch (variant) {
    case Variant::Xiangqi: return xiangqi;
    case Variant::Shogi: return shogi;
    case Variant::Chess:
    case Variant::Makruk: return chess;
  }
  std::abort();  // no game of that value
}

// The order of these three tables matters: a draw picks by position, so moving an entry changes
// the puzzle that the same random values give.
inline const std::vector<Square> general_squares = {
    {4, 10}, {5, 10}, {6, 10}, {4, 9}, {5, 9}, {6, 9}, {4, 8}, {5, 8}, {6, 8},
    {4, 3},  {5, 3},  {6, 3},  {4, 2}, {5, 2}, {6, 2}, {4, 1}, {5, 1}, {6, 1}};
inline const std::vector<Square> advisor_squares = {{4, 1}, {6, 1}, {5, 2}, {4, 3},  {6, 3},
                                                    {4, 8}, {6, 8}, {5, 9}, {4, 10}, {6, 10}};
inline const std::vector<Square> elephant_squares = {{1, 3},  {1, 8},  {3, 1}, {3, 5}, {3, 6},
                                                     {3, 10}, {5, 3},  {5, 8}, {7, 1}, {7, 5},
                                                     {7, 6},  {7, 10}, {9, 3}, {9, 8}};

// Only the difference counts, so pairs that wrap round an edge conflict too: chess column 1, row 8
// (108) and column 2, row 1 (109) differ by 1.
inline bool conflict(Variant variant, Square a, Square b) {
  const auto& list = forbidden_differences(variant);
  const int difference = std::abs(square_number(variant, a) - square_number(variant, b));
  return std::find(list.begin(), list.end(), difference) != list.end();
}

// Generates into `placement` with values from `unit`; counts the attempts.
template <class Unit>
void generate_puzzle(Variant variant, Unit&& unit, HiddenPlacement& placement, long& attempts) {
  // With `unit` in [0, 1) this yields base to base + n - 1: 0.5 with n = 18 and base 1 gives 10,
  // table index 9.
  auto draw = [&](int n, int base) { return static_cast<int>(std::floor(unit() * n + base)); };
  const int columns = board_shape(variant).columns;
  const int rows = board_shape(variant).rows;
  // Positions in `placement`, in drawing order; entries not listed here are left untouched.
  std::vector<int> slots;
  switch (variant) {
    case Variant::Chess: slots = {1, 2, 3, 4, 5}; break;
    case Variant::Makruk: slots = {1, 2, 4, 5}; break;
    case Variant::Xiangqi: slots = {1, 2, 3, 4, 5}; break;
    case Variant::Shogi: slots = {1, 3, 5, 6, 7}; break;
  }
  const bool xiangqi = variant == Variant::Xiangqi;
  auto draw_piece = [&](std::size_t piece) {
    Square s;
    if (xiangqi && piece == 0) {
      s = general_squares[draw(18, 1) - 1];
    } else if (xiangqi && piece == 1) {
      s = advisor_squares[draw(10, 1) - 1];
    } else if (xiangqi && piece == 2) {
      s = elephant_squares[draw(14, 1) - 1];
    } else {
      // Column first, then row: swapping the two draws would give other squares from the same
      // values.
      s.column = draw(columns, 1);
      s.row = draw(rows, 1);
    }
    placement[slots[piece]] = s;
  };
  attempts = 0;
  // Drawn once and kept through all attempts; in Xiangqi the first piece is drawn afresh in each
  // attempt.
  if (!xiangqi) draw_piece(0);
  for (;;) {
    ++attempts;
    std::vector<Square> placed;
    if (!xiangqi) placed.push_back(placement[slots[0]]);
    bool failed = false;
    // Stops at the first piece that conflicts, so the remaining pieces take no draws before the
    // next attempt begins.
    for (std::size_t piece = xiangqi ? 0 : 1; piece < slots.size() && !failed; ++piece) {
      draw_piece(piece);
      const Square s = placement[slots[piece]];
      for (const Square& earlier : placed)
        if (conflict(variant, s, earlier)) failed = true;
      placed.push_back(s);
    }
    if (failed) continue;
    // Goes over the finished placement pair by pair without drawing, so it does not shift the
    // random sequence.
    for (std::size_t a = 0; a < placed.size(); ++a)
      for (std::size_t b = a + 1; b < placed.size(); ++b) {
        if (conflict(variant, placed[a], placed[b])) failed = true;
        const bool lines = variant == Variant::Xiangqi || variant == Variant::Shogi;
        if (lines && (placed[a].column == placed[b].column || placed[a].row == placed[b].row))
          failed = true;
      }
    if (!failed) return;
  }
}

}  // namespace kerval::plain
