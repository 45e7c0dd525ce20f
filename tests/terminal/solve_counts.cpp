// The tests' solver on a grid of counts read as text, for the bot that plays from the text
// view: solve_counts GAME reads the board's rows of counts (top row first, one row a line,
// counts separated by spaces) and prints one placement that explains them, figure by figure,
// as "column row" pairs numbered from 1 (row 1 the top row); nothing when none does.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "frontend/fresh_program.hpp"
#include "solver.hpp"

int main(int argc, char** argv) {
  using namespace kerval;
  const Variant* variant = nullptr;
  for (const Variant& v : all_variants) {
    if (argc == 2 && std::string_view(argv[1]) == variant_name(v)) variant = &v;
  }
  if (variant == nullptr) {
    std::fputs("usage: solve_counts GAME < rows of counts (GAME: Chess, Makruk, Xiangqi, Shogi)\n",
               stderr);
    return 2;
  }
  start_fresh_program();
  const BoardShape& shape = board_shape(*variant);
  CountGrid shown{{shape.columns, shape.rows}};
  std::string line;
  for (int row = 1; row <= shape.rows; ++row) {
    if (!std::getline(std::cin, line)) {
      std::fprintf(stderr, "solve_counts: %d rows given, %d wanted\n", row - 1, shape.rows);
      return 1;
    }
    std::istringstream counts(line);
    for (int column = 1; column <= shape.columns; ++column) {
      if (!(counts >> shown.at(column, row))) {
        std::fprintf(stderr, "solve_counts: row %d has fewer than %d counts\n", row, shape.columns);
        return 1;
      }
    }
  }
  const std::vector<Placement> found = solve_counts(*variant, shown, 1);
  if (found.empty()) return 0;
  for (int figure = 0; figure < shape.figures; ++figure)
    std::printf("%s%d %d", figure == 0 ? "" : " ", found[0][figure].column, found[0][figure].row);
  std::printf("\n");
  return 0;
}
