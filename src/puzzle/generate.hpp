// Puzzle generation: random hidden placements under each game's conflict rule.
#pragma once

#include <array>

#include "board/board.hpp"

namespace kerval {

// Two pieces conflict when their square numbers differ by one of these: the differences along a
// column, a row or a diagonal, or a knight's jump, read on each board's numbering.
inline constexpr std::array<int, 31> chess_forbidden_differences = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 14, 15, 16, 17, 18,
    21, 24, 27, 28, 32, 35, 36, 40, 42, 45, 48, 49, 54, 56, 63,
};  // Chess and Makruk
inline constexpr std::array<int, 35> xiangqi_forbidden_differences = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18, 19, 20, 24,
    27, 30, 32, 36, 40, 45, 48, 50, 54, 56, 60, 63, 64, 70, 72, 80, 81,
};
inline constexpr std::array<int, 34> shogi_forbidden_differences = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 18, 19, 20,
    24, 27, 30, 32, 36, 40, 45, 48, 50, 54, 56, 60, 63, 64, 70, 72, 80,
};  // the Xiangqi list without 81

// floor(random_unit() * n + base): a uniform integer from base to base + n - 1. The product is
// floored exactly, so a value just below 1 still gives base + n - 1.
int random_draw(int n, int base);

// Writes the slots of the game's pieces to hidden_placement; leaves the other slots alone.
void generate_puzzle(Variant variant);

// How many attempts the last generate_puzzle made, the successful one included.
inline long generation_attempts = 0;

}  // namespace kerval
