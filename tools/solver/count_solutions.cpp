// Generates many puzzles of each game and prints how many have one, two, four, ... placements
// that explain their counts. With --per-puzzle-seeds each puzzle is drawn as the game draws it:
// its own seed taken from the stream, the random source set from it, then generation.
//   count_solutions [PUZZLES [SEED [--per-puzzle-seeds]]]   (1000 puzzles, seed 1 by default)
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string_view>

#include "board/board.hpp"
#include "frontend/number_argument.hpp"
#include "platform/random.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/puzzle_games.hpp"
#include "solver.hpp"

using namespace kerval;

namespace {

// The bucket of a solution count: 1, 2, 3-4, 5-8, ... as the power of two that bounds it.
std::size_t bucket(std::size_t n) {
  std::size_t top = 1;
  while (top < n) top *= 2;
  return top;
}

}  // namespace

int main(int argc, char** argv) {
  const bool per_puzzle_seeds = argc == 4 && std::string_view(argv[3]) == "--per-puzzle-seeds";
  if (argc > 4 || (argc == 4 && !per_puzzle_seeds)) {
    std::fprintf(stderr, "usage: count_solutions [PUZZLES [SEED [--per-puzzle-seeds]]]\n");
    return 2;
  }
  constexpr auto any_seed = std::numeric_limits<unsigned long long>::max();
  const int puzzles = argc > 1 ? static_cast<int>(number_argument("count_solutions", "PUZZLES",
                                                                  argv[1], 1, 1'000'000'000))
                               : 1000;
  const unsigned long long seed =
      argc > 2 ? number_argument("count_solutions", "SEED", argv[2], 0, any_seed) : 1;
  build_square_numbers();
  seed_random(seed);
  auto stream = random_state;
  std::printf("%d puzzles per game, seed %llu%s\n", puzzles, seed,
              per_puzzle_seeds ? ", each puzzle from its own seed" : "");
  for (Variant variant : all_variants) {
    std::map<std::size_t, int> histogram;
    int ambiguous = 0;
    for (int k = 0; k < puzzles; ++k) {
      clear_count_grids();
      if (per_puzzle_seeds) seed_random(puzzle_seed_of_bits(next_random_bits(stream)));
      generate_puzzle(variant);
      for (const Figure& figure : roster(variant)) figure.count_attacks();
      const std::size_t n = solve_counts(variant, count_grid(variant)).size();
      ++histogram[bucket(n)];
      ambiguous += n > 1;
    }
    std::printf("%-8s more than one answer: %5.1f%%   by number of answers:", variant_name(variant),
                100.0 * ambiguous / puzzles);
    for (const auto& [top, count] : histogram) {
      if (top <= 2) {
        std::printf("  %zu: %d", top, count);
      } else {
        std::printf("  %zu-%zu: %d", top / 2 + 1, top, count);
      }
    }
    std::printf("\n");
  }
}
