// The daily puzzle: the date and the game mixed into a seed.
#include "puzzle/daily.hpp"

#include "puzzle/puzzle_games.hpp"

namespace kerval {

std::int64_t utc_day(std::time_t seconds) {
  constexpr std::int64_t seconds_per_day = 86400;
  const auto s = static_cast<std::int64_t>(seconds);
  return s / seconds_per_day - (s % seconds_per_day < 0 ? 1 : 0);
}

PuzzleCode daily_puzzle(std::int64_t day, Variant variant) {
  constexpr std::uint64_t mask = puzzle_seed_limit - 1;
  // Each step is invertible on puzzle_seed_bits bits: shifts folded in by xor, and products
  // with odd numbers, so two dates or two games never share a code.
  std::uint64_t x =
      (static_cast<std::uint64_t>(day) * seeds_per_day + puzzle_game(variant).daily_seed) & mask;
  x ^= x >> 21;
  x = x * 0x9E3779B97Full & mask;
  x ^= x >> 19;
  x = x * 0xC2B2AE3D27ull & mask;
  x ^= x >> 21;
  return {variant, x};
}

std::optional<std::int64_t> daily_day_of(PuzzleCode code, std::int64_t today) {
  for (std::int64_t day = today; day >= 0; --day)
    if (daily_puzzle(day, code.variant) == code) return day;
  return std::nullopt;
}

}  // namespace kerval
