// Puzzle play: one whole puzzle of a game, from generation to verdict.
#pragma once

#include <array>

#include "board/board.hpp"
#include "results/result_line.hpp"

namespace kerval {

// What the two echo cells right of the board show: the column letter and the row key typed
// last in this puzzle, 0 while a cell is empty.
inline std::array<char, 2> echoed_keys{};

// Whether the hidden pieces have been drawn on the board in this puzzle (Enter, or a wrong
// answer).
inline bool solution_shown = false;

// Whether Enter showed the solution before the verdict of the puzzle now played: its result is
// then "revealed", whatever the verdict.
inline bool solution_shown_by_enter = false;

// What play_puzzle's caller learns the moment Enter first shows the solution of the puzzle now
// played, before the play goes on (and whichever way it is left); unset between puzzles.
inline void (*solution_revealed)() = nullptr;

// Generates a puzzle, shows its counts, lets the player place every figure and gives the
// verdict. Returns after the verdict and a key, or at once on Esc at the figure prompt; Esc at
// the column or row prompt ends the program. At the verdict, before its key, `verdict_given`
// (when set) learns how the puzzle ended; `revealed` (when set) is told when Enter first shows
// the solution.
void play_puzzle(Variant variant, void (*verdict_given)(Outcome) = nullptr,
                 void (*revealed)() = nullptr);

// The pen position of figure k's framed cell in the figure column left of the board.
Pixel figure_cell(Variant variant, int figure);

// Writes the count of every square of the game's grid as a blue small digit.
void draw_counts(Variant variant);

// Draws every hidden piece on its square in light grey; leaves icon_colour at 8.
void reveal_solution(Variant variant);

}  // namespace kerval
