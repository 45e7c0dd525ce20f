// The pictures of how each figure attacks: one per roster entry, its squares and its rule.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {

// One figure shown alone (or twice, where two squares teach the rule) on its game's empty
// board, with the sentence that states its rule in the README, the man page and the web page.
struct PiecePicture {
  Variant variant;
  int figure;
  std::span<const std::string_view> squares;  // as typed: column letter, row digit
  std::string_view rule;
};

// Every roster entry of every game, in menu and figure order.
std::span<const PiecePicture> piece_pictures();

// The game's name as the menu gives it, and in lower case for file names.
std::string_view game_name(Variant variant);
std::string game_file_name(Variant variant);

// The figure's roster entry.
const Figure& figure_of(const PiecePicture& picture);

// The picture's file under docs/, e.g. "pieces/chess-king.png".
std::string picture_file(const PiecePicture& picture);

// The file of the icon that the figure wears, as the puzzle's figure column shows it.
std::string icon_file(const PiecePicture& picture);

// A square as typed ("D4"; "E0" is the top row of the Xiangqi board) and back.
Square typed_square(Variant variant, std::string_view typed);
std::string square_name(Variant variant, Square square);

// The squares that the figure attacks from its squares, by the program's counting, in reading
// order (top row first).
std::vector<Square> attacked_squares(const PiecePicture& picture);

// The picture's alternative text: the figure, where it stands and every square it attacks.
std::string picture_alt(const PiecePicture& picture);

// Draws the picture on the screen: the empty board, a marker with the count on every attacked
// square, and the figure's icon on each of its squares, as a placed piece is drawn.
void draw_piece_picture(const PiecePicture& picture);

// Draws the figure's icon on a framed cell at the top left of a cleared screen.
void draw_figure_icon_cell(const PiecePicture& picture);

}  // namespace kerval
