// A fixed run of generation for a profiler to count, and the draws and attempts it took.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/board.hpp"
#include "counted_random.hpp"
#include "platform/random.hpp"
#include "puzzle/generate.hpp"

namespace kerval {

// What the profiler counts (valgrind's --toggle-collect names it): the puzzles alone.
[[gnu::noinline]] long profiled_generation(Variant variant, int puzzles) {
  long attempts = 0;
  for (int puzzle = 0; puzzle < puzzles; ++puzzle) {
    generate_puzzle(variant);
    attempts += generation_attempts;
  }
  return attempts;
}

}  // namespace kerval

// Generates the puzzles from seed 12345 for the profiler, then the same puzzles again through
// a counting hook on the generator, for the draws.
int main(int argc, char** argv) {
  using namespace kerval;
  const int game = argc > 1 ? std::atoi(argv[1]) : -1;
  const int puzzles = argc > 2 ? std::atoi(argv[2]) : 0;
  if (argc != 3 || game < 0 || game >= static_cast<int>(all_variants.size()) || puzzles < 1) {
    std::fprintf(stderr, "usage: generation_profile GAME PUZZLES   (GAME 0 to 3, in menu order)\n");
    return 2;
  }
  const Variant variant = all_variants[static_cast<std::size_t>(game)];
  build_square_numbers();
  seed_random(12345);
  const long attempts = profiled_generation(variant, puzzles);
  seed_random(12345);
  scripted_random_unit = counted_random_unit;
  for (int puzzle = 0; puzzle < puzzles; ++puzzle) generate_puzzle(variant);
  scripted_random_unit = nullptr;
  std::printf("%s puzzles=%d attempts=%ld draws=%ld\n", variant_name(variant), puzzles, attempts,
              counted_draws);
  return 0;
}
