// The Xiangqi board's regions: palaces, palace points, elephant points and the two halves.
#pragma once

#include <array>

#include "board/board.hpp"

namespace kerval {

// Laid out as the boards: one row of the table per row of squares.
// clang-format off

// The nine squares of each palace, indexed from 1 in this order by generation's draw.
inline constexpr std::array<Square, 18> general_squares = {{
    {4, 10}, {5, 10}, {6, 10}, {4, 9}, {5, 9}, {6, 9}, {4, 8}, {5, 8}, {6, 8},
    {4, 3},  {5, 3},  {6, 3},  {4, 2}, {5, 2}, {6, 2}, {4, 1}, {5, 1}, {6, 1},
}};

// The corners and the centre of each palace, the points an Advisor stands on.
inline constexpr std::array<Square, 10> advisor_squares = {{
    {4, 1}, {6, 1}, {5, 2}, {4, 3}, {6, 3},
    {4, 8}, {6, 8}, {5, 9}, {4, 10}, {6, 10},
}};

// The seven elephant points of each half.
inline constexpr std::array<Square, 14> elephant_squares = {{
    {1, 3}, {1, 8}, {3, 1}, {3, 5}, {3, 6}, {3, 10}, {5, 3},
    {5, 8}, {7, 1}, {7, 5}, {7, 6}, {7, 10}, {9, 3}, {9, 8},
}};

// Which half of the board a grid row lies in: 1 above the river, 2 below it (entry 0 unused).
inline constexpr std::array<int, 11> xiangqi_half_of_row = {0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};

// clang-format on

}  // namespace kerval
