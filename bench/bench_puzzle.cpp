// The puzzle engine's speed: generation per game against the floor of its own random draws
// and against a plain version of the same procedure, and the count fill per game.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/board.hpp"
#include "counted_random.hpp"
#include "plain_generation.hpp"
#include "platform/random.hpp"
#include "puzzle/attacks.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

// Each benchmark runs once per game, numbered in menu order.
constexpr int last_game = static_cast<int>(variant_count) - 1;

Variant variant_of(const benchmark::State& state) {
  return all_variants[static_cast<std::size_t>(state.range(0))];
}

void name_game(benchmark::State& state) { state.SetLabel(variant_name(variant_of(state))); }

// The attempts a generation made over the run: their mean per puzzle and the time of one, so
// that the engine and the plain procedure read alike side by side; and the game's name.
void report_attempts(benchmark::State& state, double attempts) {
  state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
  state.counters["ns_per_attempt"] =
      benchmark::Counter(attempts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  name_game(state);
}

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
  report_attempts(state, attempts);
}
BENCHMARK(BM_GeneratePuzzle)->DenseRange(0, last_game)->Unit(benchmark::kMicrosecond);

// The mean number of draws a puzzle of the game takes, over the first puzzles from the seed
// that BM_GeneratePuzzle starts from; enough of them that the mean holds to about a percent.
double draws_per_puzzle(Variant variant) {
  static std::array<double, variant_count> counted{};
  double& draws = counted[static_cast<std::size_t>(variant)];
  if (draws == 0) {
    const int puzzles = variant == Variant::Chess ? 10000 : 40000;
    build_square_numbers();
    seed_random(12345);
    counted_draws = 0;
    scripted_random_unit = counted_random_unit;
    for (int puzzle = 0; puzzle < puzzles; ++puzzle) generate_puzzle(variant);
    scripted_random_unit = nullptr;
    draws = static_cast<double>(counted_draws) / puzzles;
  }
  return draws;
}

// The game's draws alone, n values each: one step of the same generator, and its top 53 bits
// over 2^53 times n floored, which is those bits times n shifted down by 53, the cheapest
// exact form of the draw.
template <std::uint64_t n>
void draw_alone(benchmark::State& state, long per_puzzle) {
  seed_random(12345);
  auto source = random_state;
  std::uint64_t sum = 0;
  for (auto _ : state) {
    for (long draw = 0; draw < per_puzzle; ++draw)
      sum += ((next_random_bits(source) >> 11) * n) >> 53;
    benchmark::DoNotOptimize(sum);
  }
}

// The floor under generation: the game's draws per puzzle and nothing else, each over its
// board's columns. No generator of the same puzzles can be faster.
void BM_DrawFloor(benchmark::State& state) {
  const Variant variant = variant_of(state);
  const double draws = draws_per_puzzle(variant);
  const auto per_puzzle = static_cast<long>(draws + 0.5);
  switch (board_shape(variant).columns) {
    case 8: draw_alone<8>(state, per_puzzle); break;
    case 9: draw_alone<9>(state, per_puzzle); break;
    default: state.SkipWithError("no floor for a board of that many columns"); return;
  }
  state.counters["draws"] = draws;
  state.counters["ns_per_draw"] = benchmark::Counter(
      static_cast<double>(per_puzzle),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  name_game(state);
}
BENCHMARK(BM_DrawFloor)->DenseRange(0, last_game)->Unit(benchmark::kMicrosecond);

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
  report_attempts(state, attempts);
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

// The console's report, followed by a table of each game's generation time beside its draw
// floor from the same run, in processor time (a core shared with other work stretches the wall
// clock of both): the medians when the runs were repeated, else the last run.
class FloorReporter : public benchmark::ConsoleReporter {
 public:
  FloorReporter() : ConsoleReporter(OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string& name = run.run_name.function_name;
      auto& times = name == "BM_GeneratePuzzle" ? generation
                    : name == "BM_DrawFloor"    ? floor
                                                : none;
      // The medians come after the repetitions, so they win.
      times[run.run_name.args] =
          run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (generation.empty() || floor.empty()) return;
    std::FILE* out = stdout;
    std::fflush(out);
    std::fprintf(out, "\n%-8s %14s %14s %7s\n", "game", "generation us", "draw floor us", "ratio");
    for (std::size_t game = 0; game < variant_count; ++game) {
      const std::string key = std::to_string(game);
      if (!generation.contains(key) || !floor.contains(key)) continue;
      std::fprintf(out, "%-8s %14.2f %14.2f %6.2fx\n", variant_name(all_variants[game]),
                   generation[key], floor[key], generation[key] / floor[key]);
    }
  }

 private:
  std::map<std::string, double> generation, floor, none;  // microseconds by game number
};

}  // namespace
}  // namespace kerval

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kerval::FloorReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
