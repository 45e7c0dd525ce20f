// A game key at the menu: the board of that game and one puzzle of it.
#include "frontend/game.hpp"

#include "draw/board_drawing.hpp"
#include "frontend/play.hpp"
#include "platform/platform.hpp"

namespace kerval {

void play_game(Variant variant) {
  clear_screen();
  draw_board(variant);
  play_puzzle(variant);
}

}  // namespace kerval
