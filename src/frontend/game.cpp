// A game key at the menu: the board of that game and one puzzle of it.
#include "frontend/game.hpp"

#include "platform/platform.hpp"

namespace kerval {

void play_game(Variant) {
  // Boards and puzzles are not drawn yet: the key clears the screen and the menu comes back.
  clear_screen();
}

}  // namespace kerval
