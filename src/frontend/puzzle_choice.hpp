// Which puzzle a game key starts: every puzzle has its own seed, and so a code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "board/board.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {

// Where a game key's seed comes from.
enum class PuzzleSeeds {
  Clock,  // drawn from the stream the menu pass seeded from the clock: the ordinary run
  Run,    // drawn from one stream seeded once by --seed: every puzzle of the run reproducible
  Daily,  // the daily puzzle of the game of daily_day, whatever was played before
};

inline PuzzleSeeds puzzle_seeds = PuzzleSeeds::Clock;

// The date whose daily puzzles the Daily seeds give, in days since 1970-01-01: the player's
// date at each game key (it turns at local midnight) unless
// --daily named another.
inline std::optional<std::int64_t> daily_day;

// The stream of the Run seeds, seeded by seed_run.
inline std::array<std::uint64_t, 4> run_seed_stream{};

// The puzzle played at the first menu pass as if its game key had been pressed (--puzzle).
inline std::optional<PuzzleCode> opening_puzzle;

// Makes every puzzle of the run come from one seed, in the order they are played.
void seed_run(std::uint64_t seed);

// The code of the puzzle a game key starts now; takes its seed from where puzzle_seeds says.
PuzzleCode next_puzzle_code(Variant variant);

// The date whose daily puzzle next_puzzle_code gave last; none when it gave another kind.
inline std::optional<std::int64_t> daily_puzzle_day;

}  // namespace kerval
