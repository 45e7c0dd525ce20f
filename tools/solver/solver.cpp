// A backtracking search over the squares of each figure, pruned as soon as a square would be
// attacked more often than its count says.
#include "solver.hpp"

#include <algorithm>
#include <numeric>

#include "puzzle/attacks.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {

namespace {

constexpr int max_squares = 90;

// Squares are numbered (column - 1) * rows + (row - 1) within one search.
struct Search {
  int columns = 0;
  int rows = 0;
  int figures = 0;
  std::array<int, 5> order{};  // figures from the most attacks to the fewest
  // attacked[f][s]: the squares figure f attacks from square s.
  std::array<std::array<std::vector<int>, max_squares>, 5> attacked;
  std::array<int, 5> most_attacks{};       // per figure, over every square
  std::array<int, max_squares> deficit{};  // shown counts not yet explained
  int deficit_total = 0;
  std::array<bool, max_squares> taken{};
  std::array<int, 5> square_of{};
  std::vector<Placement>* found = nullptr;
  std::size_t limit = 0;

  int squares() const { return columns * rows; }
  Square square(int s) const { return {s / rows + 1, s % rows + 1}; }

  bool full() const { return found->size() >= limit; }

  void record() {
    Placement placement{};
    for (int f = 0; f < figures; ++f) placement[f] = square(square_of[f]);
    found->push_back(placement);
  }

  // Puts figure f on square s if it overcounts nothing; false when it would.
  bool place(int f, int s) {
    const auto& targets = attacked[f][s];
    for (std::size_t k = 0; k < targets.size(); ++k) {
      if (deficit[targets[k]] == 0) {
        for (std::size_t j = 0; j < k; ++j) ++deficit[targets[j]];
        return false;
      }
      --deficit[targets[k]];
    }
    deficit_total -= static_cast<int>(targets.size());
    taken[s] = true;
    square_of[f] = s;
    return true;
  }

  void lift(int f, int s) {
    for (int t : attacked[f][s]) ++deficit[t];
    deficit_total += static_cast<int>(attacked[f][s].size());
    taken[s] = false;
  }

  void search(int level) {
    if (full()) return;
    if (level == figures) {
      if (deficit_total == 0) record();
      return;
    }
    int room = 0;
    for (int k = level; k < figures; ++k) room += most_attacks[order[k]];
    if (deficit_total > room) return;
    const int f = order[level];
    for (int s = 0; s < squares() && !full(); ++s) {
      if (taken[s]) continue;
      if (level == figures - 1 && static_cast<int>(attacked[f][s].size()) != deficit_total)
        continue;
      if (!place(f, s)) continue;
      search(level + 1);
      lift(f, s);
    }
  }
};

}  // namespace

Placement hidden_figures(Variant variant) {
  Placement placement{};
  const auto figures = roster(variant);
  for (std::size_t k = 0; k < figures.size(); ++k) placement[k] = hidden_placement[figures[k].slot];
  return placement;
}

std::vector<Placement> solve_counts(Variant variant, const CountGrid& shown, std::size_t limit) {
  static Search search;  // large tables; one search at a time
  std::vector<Placement> found;
  const BoardShape& shape = board_shape(variant);
  search.columns = shape.columns;
  search.rows = shape.rows;
  search.figures = shape.figures;
  search.found = &found;
  search.limit = limit;
  search.deficit_total = 0;
  for (int s = 0; s < search.squares(); ++s) {
    const Square at = search.square(s);
    search.deficit[s] = shown.at(at.column, at.row);
    search.deficit_total += search.deficit[s];
    search.taken[s] = false;
  }
  const auto figures = roster(variant);
  for (int f = 0; f < shape.figures; ++f) {
    search.most_attacks[f] = 0;
    for (int s = 0; s < search.squares(); ++s) {
      CountGrid grid{{shape.columns, shape.rows}};
      add_attacks(figures[f].moves, search.square(s), grid);
      auto& targets = search.attacked[f][s];
      targets.clear();
      for (int t = 0; t < search.squares(); ++t)
        if (grid.at(search.square(t).column, search.square(t).row) != 0) targets.push_back(t);
      search.most_attacks[f] = std::max(search.most_attacks[f], static_cast<int>(targets.size()));
    }
  }
  std::iota(search.order.begin(), search.order.begin() + shape.figures, 0);
  std::stable_sort(search.order.begin(), search.order.begin() + shape.figures,
                   [](int a, int b) { return search.most_attacks[a] > search.most_attacks[b]; });
  search.search(0);
  return found;
}

}  // namespace kerval
