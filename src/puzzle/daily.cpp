// The daily puzzle: the date and the game mixed into a seed.
#include "puzzle/daily.hpp"

#include <chrono>
#include <cstdio>

namespace kerval {

std::int64_t utc_day(std::time_t seconds) {
  constexpr std::int64_t seconds_per_day = 86400;
  const auto s = static_cast<std::int64_t>(seconds);
  return s / seconds_per_day - (s % seconds_per_day < 0 ? 1 : 0);
}

std::string format_utc_day(std::int64_t day) {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{day}}};
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

PuzzleCode daily_puzzle(std::int64_t day, Variant variant) {
  constexpr std::uint64_t mask = puzzle_seed_limit - 1;
  // Each step is invertible on puzzle_seed_bits bits: shifts folded in by xor, and products
  // with odd numbers, so two dates or two games never share a code.
  std::uint64_t x =
      (static_cast<std::uint64_t>(day) * 4 + static_cast<std::uint64_t>(variant)) & mask;
  x ^= x >> 21;
  x = x * 0x9E3779B97Full & mask;
  x ^= x >> 19;
  x = x * 0xC2B2AE3D27ull & mask;
  x ^= x >> 21;
  return {variant, x};
}

}  // namespace kerval
