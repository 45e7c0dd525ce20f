// Puzzle play: one whole puzzle of a game, from generation to verdict.
#pragma once

#include "puzzle/board.hpp"

namespace kerval {

// Generates a puzzle, shows its counts, lets the player place every figure and gives the
// verdict. Returns after the verdict and a key, or at once on Esc at the figure prompt; Esc at
// the column or row prompt ends the program.
void play_puzzle(Variant variant);

// Writes the count of every square of the game's grid as a blue small digit.
void draw_counts(Variant variant);

// Draws every hidden piece on its square in light grey; leaves icon_colour at 8.
void reveal_solution(Variant variant);

// Whether the player's pieces stand on distinct squares and attack every square exactly as
// often as the shown counts say: the counts do not always pin down one placement, so any
// placement that explains them is a right answer.
bool placement_explains_counts(Variant variant);

}  // namespace kerval
