// The random source: xoshiro256** seeded from the clock's whole seconds.
#pragma once

#include <array>
#include <cstdint>

namespace kerval {

// Generator state; every value comes from here unless a test has scripted the source.
inline std::array<std::uint64_t, 4> random_state{1, 2, 3, 4};

// When set, random_unit returns what this gives instead: tests pin generation draw by draw.
inline double (*scripted_random_unit)() = nullptr;

// Seeds the generator from one number, through splitmix64 as its authors advise.
void seed_random(std::uint64_t seed);

// Seeds from the whole seconds of the wall clock: two seedings in one second give one sequence.
void seed_random_from_clock();

// The next value, uniform in [0, 1) and never 1: the top 53 bits of the next output.
inline double random_unit() {
  if (scripted_random_unit != nullptr) [[unlikely]]
    return scripted_random_unit();
  auto& s = random_state;
  const std::uint64_t result = ((s[1] * 5) << 7 | (s[1] * 5) >> 57) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = s[3] << 45 | s[3] >> 19;
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}

}  // namespace kerval
