// Puzzle generation: random hidden placements under each game's conflict rule.
#pragma once

#include "puzzle/board.hpp"

namespace kerval {

// floor(random_unit() * n + base): a uniform integer from base to base + n - 1.
int random_draw(int n, int base);

// Writes the slots of the game's pieces to hidden_placement; leaves the other slots alone.
void generate_puzzle(Variant variant);

}  // namespace kerval
