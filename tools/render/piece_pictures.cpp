// The piece pictures: where each figure stands and its rule, drawn with the game's own board,
// counting and icons.
#include "piece_pictures.hpp"

#include <array>
#include <cctype>

#include "board/board_geometry.hpp"
#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw/pen.hpp"
#include "frontend/game_screens.hpp"
#include "frontend/play.hpp"
#include "platform/display.hpp"
#include "platform/screen.hpp"

namespace kerval {
namespace {

using enum Variant;

// Where a figure is shown: the square that teaches its rule, or two where one is not enough.
// clang-format off
constexpr std::string_view at_c3[] = {"C3"};
constexpr std::string_view at_c4[] = {"C4"};
constexpr std::string_view at_c5[] = {"C5"};
constexpr std::string_view at_c6[] = {"C6"};
constexpr std::string_view at_d4[] = {"D4"};
constexpr std::string_view at_d5[] = {"D5"};
constexpr std::string_view at_d6[] = {"D6"};
constexpr std::string_view at_e3[] = {"E3"};
constexpr std::string_view at_e4[] = {"E4"};
constexpr std::string_view at_e6[] = {"E6"};
constexpr std::string_view at_f3[] = {"F3"};
constexpr std::string_view at_f7[] = {"F7"};
constexpr std::string_view at_a4[] = {"A4"};
constexpr std::string_view at_a5[] = {"A5"};
// Both squares are counted into one grid, so a pair must not share an attacked square: the count
// there would be 2, while the printed text promises 1 on each attacked square. From D4 the leap
// reaches B3, B5, C2, C6, E2, E6, F3 and F5, from H1 only F2 and G3.
constexpr std::string_view centre_and_corner[] = {"D4", "H1"};
constexpr std::string_view palace_centre_and_side[] = {"E2", "D8"};
// The row digit 0 stands for the tenth row, so F0 is a corner of the far palace, from which only
// E9 is attacked.
constexpr std::string_view palace_centre_and_corner[] = {"E2", "F0"};

// The size must match the rows: a missing row would leave a zeroed entry, whose figure 0 makes
// figure_of index the roster at -1. The squares are spans that own nothing, so the arrays they
// view have to live as long as this table.
constexpr std::array<PiecePicture, 19> pictures = {{
  // game    figure  squares                   rule
  {Chess,   1, at_d5, "One step to any of the eight squares around it."},
  {Chess,   2, at_c4, "Any distance along its row, its column and both diagonals, to the edge of the board."},
  {Chess,   3, at_e3, "Any distance along both diagonals, to the edge of the board."},
  {Chess,   4, centre_and_corner, "A leap two squares along a row or column and one to the side: eight squares from the middle of the board, only two from a corner."},
  {Chess,   5, at_c6, "Any distance along its row and its column, to the edge of the board."},
  {Makruk,  1, at_a4, "One step to any of the eight squares around it, as the Chess King; beside the edge only five."},
  {Makruk,  2, at_d4, "One step diagonally, to the four squares that touch its corners."},
  {Makruk,  3, at_e4, "The Chess Knight's leap: two squares along a row or column and one to the side."},
  {Makruk,  4, at_f3, "The Chess Rook's move: any distance along its row and its column, to the edge of the board."},
  {Xiangqi, 1, palace_centre_and_side, "One step along a row or column, only inside its own palace: four points from the palace centre, two from a palace corner."},
  {Xiangqi, 2, palace_centre_and_corner, "One step diagonally, only on the five points of its own palace: from the centre it attacks the four corners, from a palace corner only the centre."},
  {Xiangqi, 3, at_c5, "Exactly two points diagonally, over the point between, only on the elephant points of its own half: it never crosses the river."},
  {Xiangqi, 4, at_e6, "The Chess Knight's leap, two points along a row or column and one to the side, across the river too; a piece next to it never hinders it."},
  {Xiangqi, 5, at_c3, "Any distance along its row and its column, to the edge of the board, across the river and through the palaces."},
  {Shogi,   1, at_d6, "One step to any of the eight squares around it."},
  {Shogi,   2, at_c4, "Any distance along both diagonals, to the edge of the board."},
  {Shogi,   3, at_f7, "Any distance along its row and its column, to the edge of the board."},
  {Shogi,   4, at_a5, "The promoted Bishop: the Bishop's diagonals to the edge of the board, and one step to each neighbour along its row and column; beside the edge the board cuts both."},
  {Shogi,   5, at_e4, "The promoted Rook: the Rook's row and column to the edge of the board, and one step to each diagonal neighbour."},
}};

// File names of the icons, in the order of the enumeration.
constexpr std::array<std::string_view, 13> icon_names = {
  "king", "queen", "bishop", "knight", "rook", "pawn", "cannon", "silver", "tokin", "lance",
  "dragon", "horse", "shell"};
// clang-format on

// The marker behind the count of an attacked square: yellow, inset 8 pixels from the grid
// lines so that the square's own colour still shows around it.
constexpr int marker_colour = 14;
constexpr int marker_inset = 8;

// A square's row as typed (1 at the bottom, "0" for the tenth row) from its grid row.
char typed_row(Variant variant, int row) {
  const int labelled = grid_row_to_label_row(variant, row);
  // One character holds the labels 1 to 10 only: 7 gives '7' and 10 gives '0', which typed_square
  // turns back into 10.
  return labelled == 10 ? '0' : static_cast<char>('0' + labelled);
}

}  // namespace

// The table lasts for the whole run, which the screen list relies on: its drawing functions
// capture references to these entries.
std::span<const PiecePicture> piece_pictures() { return pictures; }

std::string_view game_name(Variant variant) { return variant_name(variant); }

std::string game_file_name(Variant variant) {
  std::string name(game_name(variant));
  // The cast to unsigned char comes first because tolower is undefined for a negative char other
  // than EOF.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

const Figure& figure_of(const PiecePicture& picture) {
  // Figures are numbered from 1 as the player types them, the roster from 0: figure 5 is entry 4.
  // Nothing checks the range here.
  return roster(picture.variant)[picture.figure - 1];
}

// The renderer writes to this path and the text tables link to it, so a change of the name here
// reaches both when they are run again.
std::string picture_file(const PiecePicture& picture) {
  std::string piece(figure_of(picture).piece);
  for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "pieces/" + game_file_name(picture.variant) + "-" + piece + ".png";
}

std::string icon_file(const PiecePicture& picture) {
  const auto icon = figure_icon(picture.variant, picture.figure);
  // The icon's enumeration value is the index, so the name list has to change together with the
  // enumeration. The name comes from the icon and not the game, so figures wearing the same icon
  // share one file.
  return "pieces/icon-" + std::string(icon_names[static_cast<int>(icon)]) + ".png";
}

// Expects a capital letter and one digit, and checks neither. "E0" gives column 5 and label 10,
// which is then turned into the row counted within the grid.
Square typed_square(Variant variant, std::string_view typed) {
  const int column = typed[0] - 'A' + 1;
  const int labelled = typed[1] == '0' ? 10 : typed[1] - '0';
  return {column, label_row_to_grid_row(variant, labelled)};
}

std::string square_name(Variant variant, Square square) {
  // The braces build a string of exactly two characters, which needs both values to be char, hence
  // the cast.
  return {static_cast<char>('A' + square.column - 1), typed_row(variant, square.row)};
}

std::vector<Square> attacked_squares(const PiecePicture& picture) {
  // A grid of its own keeps this independent of the shared count grids, so it can be called
  // without disturbing a drawing.
  CountGrid grid{{board_shape(picture.variant).columns, board_shape(picture.variant).rows}};
  for (std::string_view typed : picture.squares)
    add_attacks(figure_of(picture).moves, typed_square(picture.variant, typed), grid);
  std::vector<Square> attacked;
  // Rows form the outer loop to give reading order, and a square reached from both standing
  // squares is still listed once.
  for (int row = 1; row <= grid.rows; ++row)
    for (int column = 1; column <= grid.columns; ++column)
      if (grid.at(column, row) > 0) attacked.push_back({column, row});
  return attacked;
}

// For the Chess King on D5 the list runs C6, D6, E6, C5, E5, C4, D4, E4.
std::string picture_alt(const PiecePicture& picture) {
  std::string alt = std::string(game_name(picture.variant)) + " " +
                    std::string(figure_of(picture).piece) + " on ";
  for (std::size_t i = 0; i < picture.squares.size(); ++i)
    alt += (i == 0 ? "" : " and on ") + std::string(picture.squares[i]);
  alt += "; the squares it attacks are marked:";
  const auto attacked = attacked_squares(picture);
  for (std::size_t i = 0; i < attacked.size(); ++i)
    alt += (i == 0 ? " " : ", ") + square_name(picture.variant, attacked[i]);
  return alt + ".";
}

// The order of the layers matters: board, patches, counts, then figures, each painted over the one
// before.
void draw_piece_picture(const PiecePicture& picture) {
  const Variant variant = picture.variant;
  clear_screen();
  draw_board(variant);

  // The game's own grid and counting, as a puzzle with this one figure would have them.
  clear_count_grids();
  // This has to be the shared grid, because draw_counts is given only the variant and no grid.
  CountGrid& grid = count_grid(variant);
  for (std::string_view typed : picture.squares)
    add_attacks(figure_of(picture).moves, typed_square(variant, typed), grid);
  for (int row = 1; row <= grid.rows; ++row)
    for (int column = 1; column <= grid.columns; ++column) {
      // Squares with a zero count get no patch, though draw_counts still writes their 0.
      if (grid.at(column, row) == 0) continue;
      const Pixel o = cell_origin(variant, column, row);
      fill_box(o.x + marker_inset, o.y + marker_inset, o.x + square_size - marker_inset,
               o.y + square_size - marker_inset, marker_colour);
    }
  // Drawn after the patches, which would otherwise cover the digits.
  draw_counts(variant);

  // The figure as a placed piece looks: its square cleared to black, the icon on it.
  for (std::string_view typed : picture.squares) {
    const Square square = typed_square(variant, typed);
    const Pixel o = cell_origin(variant, square.column, square.row);
    // Wipes the count just drawn on the figure's own square. Starting one pixel in and ending one
    // short leaves the grid lines standing.
    fill_box(o.x + 1, o.y + 1, o.x + square_size - 1, o.y + square_size - 1, 0);
    // draw_icon takes its position from the shared pen, so the pen is set anew for each square.
    pen_x = o.x;
    pen_y = o.y;
    draw_icon(figure_icon(variant, picture.figure));
  }
  // Leaves no counts behind in the shared grids for whatever uses them next.
  clear_count_grids();
}

void draw_figure_icon_cell(const PiecePicture& picture) {
  clear_screen();
  pen_x = 1;
  pen_y = 1;
  // The frame goes before the icon, which is drawn on top of it at the same pen position.
  draw_framed_cell();
  draw_icon(figure_icon(picture.variant, picture.figure));
}

}  // namespace kerval
