// The solver: every placement of a game's figures that explains a grid of attack counts.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "board/board.hpp"

namespace kerval {

// Squares of the game's figures in figure order (figure k at index k - 1).
using Placement = std::array<Square, 5>;

// Every placement of the game's figures on distinct squares whose attack counts equal `shown`
// on every square, at most `limit` of them.
std::vector<Placement> solve_counts(Variant variant, const CountGrid& shown,
                                    std::size_t limit = 1'000'000);

// The hidden placement of the game's figures, in figure order.
Placement hidden_figures(Variant variant);

}  // namespace kerval
