// Seeding the random source.
#include "platform/random.hpp"

#include "platform/clock.hpp"

namespace kerval {

// Expands one number into four state words: the seed advances by a fixed step, wrapping on
// overflow, and each word is a scrambled copy of it, so equal seeds repeat the same sequence.
std::array<std::uint64_t, 4> seeded_random_state(std::uint64_t seed) {
  std::array<std::uint64_t, 4> state;
  for (auto& word : state) {
    seed += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    word = z ^ (z >> 31);
  }
  return state;
}

void seed_random(std::uint64_t seed) { random_state = seeded_random_state(seed); }

void seed_random_from_clock() { seed_random(static_cast<std::uint64_t>(clock_now().unix_seconds)); }

}  // namespace kerval
