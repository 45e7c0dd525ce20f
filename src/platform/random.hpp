// The random source: xoshiro256** seeded from the clock's whole seconds (platform/clock.hpp).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace kerval {

// The generator's state before any seeding, as a new process has it.
inline constexpr std::array<std::uint64_t, 4> unseeded_random_state{1, 2, 3, 4};

// Generator state; every value comes from here unless a test has scripted the source.
inline std::array<std::uint64_t, 4> random_state = unseeded_random_state;

// When set, random_unit returns what this gives instead: tests pin generation draw by draw.
inline double (*scripted_random_unit)() = nullptr;

// The state one number seeds, through splitmix64 as the generator's authors advise.
std::array<std::uint64_t, 4> seeded_random_state(std::uint64_t seed);

// Seeds the generator from one number: random_state = seeded_random_state(seed).
void seed_random(std::uint64_t seed);

// Seeds from the whole seconds of clock_now(): two seedings in one second give one sequence.
void seed_random_from_clock();

// One step of xoshiro256** on a state: the next 64 random bits. Callers that draw many values
// in a row (generation) may step a copy of random_state and store it back afterwards.
inline std::uint64_t next_random_bits(std::array<std::uint64_t, 4>& s) {
  const std::uint64_t result = std::rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = std::rotl(s[3], 45);
  return result;
}

// The unit value of 64 random bits: their top 53 bits over 2^53, so never 1.
inline double unit_of_bits(std::uint64_t bits) {
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

// The next value, uniform in [0, 1) and never 1.
inline double random_unit() {
  if (scripted_random_unit != nullptr) [[unlikely]]
    return scripted_random_unit();
  return unit_of_bits(next_random_bits(random_state));
}

}  // namespace kerval
