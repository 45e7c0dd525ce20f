// Judging the player's placement by the counts it would give.
#include "puzzle/verdict.hpp"

#include <array>

#include "puzzle/attacks.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {

bool placement_explains_counts(Variant variant) {
  const int figures = board_shape(variant).figures;
  std::array<Square, most_figures> squares{};
  for (int figure = 1; figure <= figures; ++figure) {
    const PlacedFigure& placed = player_placement[figure];
    squares[figure - 1] = {placed.column, label_row_to_grid_row(variant, placed.labelled_row)};
    // Kept on purpose (HACKING.md): two figures may share a square until here.
    for (int earlier = 0; earlier < figure - 1; ++earlier)
      if (squares[earlier] == squares[figure - 1]) return false;
  }
  const CountGrid& shown = count_grid(variant);
  CountGrid counted{{shown.columns, shown.rows}};
  for (int figure = 1; figure <= figures; ++figure)
    add_attacks(roster(variant)[figure - 1].moves, squares[figure - 1], counted);
  for (int column = 1; column <= shown.columns; ++column)
    for (int row = 1; row <= shown.rows; ++row)
      if (counted.at(column, row) != shown.at(column, row)) return false;
  return true;
}

}  // namespace kerval
