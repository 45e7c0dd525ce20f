// The puzzle engine's speed: generation per game against a plain version of the same
// procedure, and the count fill per game.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "board/board.hpp"
#include "plain_generation.hpp"
#include "platform/random.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/roster.hpp"

namespace kerval {
namespace {

// Each benchmark runs once per game, numbered in menu order.
constexpr int last_game = static_cast<int>(variant_count) - 1;

Variant variant_of(const benchmark::State& state) {
  return all_variants[static_cast<std::size_t>(state.range(0))];
}

void name_game(benchmark::State& state) { state.SetLabel(variant_name(variant_of(state))); }

// The engine: xoshiro256**, table look-ups, nothing allocated.
void BM_GeneratePuzzle(benchmark::State& state) {
  const Variant variant = variant_of(state);
  build_square_numbers();
  seed_random(12345);
  double attempts = 0;
  for (auto _ : state) {
    generate_puzzle(variant);
    attempts += static_cast<double>(generation_attempts);
    benchmark::DoNotOptimize(hidden_placement);
  }
  state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
  state.counters["ns_per_attempt"] =
      benchmark::Counter(attempts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  name_game(state);
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, last_game)->Unit(benchmark::kMicrosecond);

// As the game draws a puzzle: its own seed from the stream, the source set from it, then the
// same generation; beside BM_GeneratePuzzle, the price of every puzzle having a code.
void BM_GeneratePuzzleFromItsOwnSeed(benchmark::State& state) {
  const Variant variant = variant_of(state);
  build_square_numbers();
  seed_random(12345);
  auto stream = random_state;
  for (auto _ : state) {
    seed_random(puzzle_seed_of_bits(next_random_bits(stream)));
    generate_puzzle(variant);
    benchmark::DoNotOptimize(hidden_placement);
  }
  name_game(state);
}
BENCHMARK(BM_GeneratePuzzleFromItsOwnSeed)->DenseRange(0, last_game)->Unit(benchmark::kMicrosecond);

// The same procedure written plainly: Mersenne Twister through generate_canonical, a search of
// the list of differences, a vector of placed pieces per attempt.
void BM_PlainGeneratePuzzle(benchmark::State& state) {
  const Variant variant = variant_of(state);
  std::mt19937 engine(12345);
  auto unit = [&engine] { return std::generate_canonical<double, 53>(engine); };
  HiddenPlacement placement;
  double attempts = 0;
  for (auto _ : state) {
    long made = 0;
    plain::generate_puzzle(variant, unit, placement, made);
    attempts += static_cast<double>(made);
    benchmark::DoNotOptimize(placement);
  }
  state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
  state.counters["ns_per_attempt"] =
      benchmark::Counter(attempts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  name_game(state);
}
BENCHMARK(BM_PlainGeneratePuzzle)->DenseRange(0, last_game)->Unit(benchmark::kMicrosecond);

// Clearing the grids and counting every piece of one generated puzzle, as a play does.
void BM_CountFill(benchmark::State& state) {
  const Variant variant = variant_of(state);
  build_square_numbers();
  seed_random(12345);
  generate_puzzle(variant);
  for (auto _ : state) {
    clear_count_grids();
    for (const Figure& figure : roster(variant)) figure.count_attacks();
    benchmark::DoNotOptimize(count_grid(variant));
  }
  name_game(state);
}
BENCHMARK(BM_CountFill)->DenseRange(0, last_game);

}  // namespace
}  // namespace kerval

BENCHMARK_MAIN();
