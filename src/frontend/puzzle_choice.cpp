// Which puzzle a game key starts: a seed from the clock's stream, the run's stream or the date.
#include "frontend/puzzle_choice.hpp"

#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

void seed_run(std::uint64_t seed) {
  run_seed_stream = seeded_random_state(seed);
  puzzle_seeds = PuzzleSeeds::Run;
}

PuzzleCode next_puzzle_code(Variant variant) {
  daily_puzzle_day.reset();
  switch (puzzle_seeds) {
    case PuzzleSeeds::Run: return {variant, puzzle_seed_of_bits(next_random_bits(run_seed_stream))};
    case PuzzleSeeds::Daily:
      daily_puzzle_day = daily_day.value_or(player_day(clock_now()));
      return daily_puzzle(*daily_puzzle_day, variant);
    case PuzzleSeeds::Clock: break;
  }
  return {variant, puzzle_seed_of_bits(next_random_bits(random_state))};
}

}  // namespace kerval
