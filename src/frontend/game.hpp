// What a game key at the menu starts.
#pragma once

#include "board/board.hpp"

namespace kerval {

// Clears the screen, draws the game's board and plays one puzzle of it.
void play_game(Variant variant);

}  // namespace kerval
