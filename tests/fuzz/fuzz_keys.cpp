// Runs the key fuzzer from a seed for a number of keys and prints what the run went through:
//   kerval_fuzz_keys [--seed N] [--keys N] [--hang-seconds N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "frontend/number_argument.hpp"
#include "key_fuzz.hpp"

namespace {

// Gives back the exit status, so main can leave with `return usage()`; 2 sets a bad command line
// apart from the 1 of a state fault.
int usage() {
  std::fprintf(stderr, "usage: kerval_fuzz_keys [--seed N] [--keys N] [--hang-seconds N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 1;
  std::uint64_t keys = 100000;
  int hang_seconds = 20;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Every option needs a value, so a last word standing alone ends here, before the next line
    // could read past the arguments.
    if (i + 1 >= argc) return usage();
    // Steps onto the value, and the loop's own step then reaches the next option: in "--seed 7
    // --keys 500" the options are read at i = 1 and i = 3. An option given twice keeps its last
    // value.
    const char* value = argv[++i];
    constexpr auto any = std::numeric_limits<std::uint64_t>::max();
    // The seed may be 0, but a run has at least one key. The hang limit stops at 86400, so its
    // cast to int loses nothing.
    if (option == "--seed")
      seed = kerval::number_argument("kerval_fuzz_keys", "--seed", value, 0, any);
    else if (option == "--keys")
      keys = kerval::number_argument("kerval_fuzz_keys", "--keys", value, 1, any);
    else if (option == "--hang-seconds")
      hang_seconds = static_cast<int>(
          kerval::number_argument("kerval_fuzz_keys", "--hang-seconds", value, 1, 24 * 3600));
    else
      return usage();
  }

  using namespace kerval::fuzz;
  SeededChoices choices(seed);
  // The steady clock never goes back, so setting the system time during a run cannot spoil the
  // rate.
  const auto start = std::chrono::steady_clock::now();
  // Declared outside the try block because the report below reads it.
  FuzzStats stats;
  try {
    stats = run_key_stream(choices, keys, hang_seconds);
  } catch (const StateFault& fault) {
    // Names the seed, which a repeat of the run needs along with the same key count.
    std::fprintf(stderr, "kerval_fuzz_keys --seed %llu: %s\n",
                 static_cast<unsigned long long>(seed), fault.message.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Reached only when no StateFault was caught, which is what lets the first line say that every
  // check held. The casts match %llu where std::uint64_t is another type; the rate is already a
  // double, 100000 keys in 4 s giving 25000.
  std::printf(
      "seed %llu: %llu keys in %.1f s (%.0f keys/s), every state check held\n"
      "  waits checked %llu, programs %llu, bursts %llu (%llu keys pushed out of the full queue)\n"
      "  puzzles: Chess %llu, Makruk %llu, Xiangqi %llu, Shogi %llu; pieces placed %llu\n"
      "  verdicts: right %llu, wrong %llu; reveals %llu\n"
      "  Esc: at the menu %llu, at a column or row prompt %llu, at the figure prompt %llu\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(stats.keys), seconds,
      stats.keys / seconds, static_cast<unsigned long long>(stats.waits),
      static_cast<unsigned long long>(stats.programs),
      static_cast<unsigned long long>(stats.bursts), static_cast<unsigned long long>(stats.dropped),
      static_cast<unsigned long long>(stats.puzzles[0]),
      static_cast<unsigned long long>(stats.puzzles[1]),
      static_cast<unsigned long long>(stats.puzzles[2]),
      static_cast<unsigned long long>(stats.puzzles[3]),
      static_cast<unsigned long long>(stats.placed),
      static_cast<unsigned long long>(stats.successes),
      static_cast<unsigned long long>(stats.failures),
      static_cast<unsigned long long>(stats.reveals),
      static_cast<unsigned long long>(stats.menu_exits),
      static_cast<unsigned long long>(stats.prompt_exits),
      static_cast<unsigned long long>(stats.figure_escapes));
  return 0;
}
