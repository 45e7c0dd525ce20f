// What a game key at the menu starts.
#pragma once

#include <string_view>

#include "board/board.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {

// The game key: the next puzzle of that game, as next_puzzle_code chooses it.
void play_game(Variant variant);

// One puzzle from its code: the random source set from the code's seed, the code told outside
// the screen, then the screen cleared, the game's board drawn and the puzzle played; the plain
// title again when the play returns.
void play_puzzle_code(PuzzleCode code);

}  // namespace kerval
