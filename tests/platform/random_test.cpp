// The random source: reproducible per seed, always within [0, 1).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/clock.hpp"
#include "platform/random.hpp"

namespace kerval {
namespace {

std::vector<double> sequence(int n) {
  std::vector<double> values;
  for (int k = 0; k < n; ++k) values.push_back(random_unit());
  return values;
}

// The menu seeds from the whole seconds of the one clock: two seedings in one second give
// one sequence, and the state is the one seeding with those seconds gives.
TEST(RandomTest, SeedingFromTheClockSeedsWithItsSeconds) {
  ASSERT_EQ(clock_source, system_clock_reading) << "a new process reads the system clock";
  clock_source = [] { return ClockReading{1'798'192'800, -18000}; };
  seed_random_from_clock();
  EXPECT_EQ(random_state, seeded_random_state(1'798'192'800))
      << "the zone's offset is no part of a seed";
  const auto first = sequence(100);
  seed_random_from_clock();
  EXPECT_EQ(sequence(100), first);
  clock_source = system_clock_reading;
}

TEST(RandomTest, DifferentSecondsGiveDifferentSequences) {
  seed_random(1000);
  const auto first = sequence(10);
  seed_random(1001);
  EXPECT_NE(first, sequence(10));
}

// The reference outputs that the generators' authors' C code gives: xoshiro256** from the
// state {1, 2, 3, 4}, and splitmix64 from 0, whose first four outputs seed_random(0) stores.
TEST(RandomTest, XoshiroGivesTheReferenceOutputs) {
  std::array<std::uint64_t, 4> state = {1, 2, 3, 4};
  const std::uint64_t expected[] = {11520,
                                    0,
                                    1509978240,
                                    1215971899390074240,
                                    1216172134540287360,
                                    607988272756665600,
                                    16172922978634559625u,
                                    8476171486693032832,
                                    10595114339597558777u,
                                    2904607092377533576};
  for (const std::uint64_t value : expected) EXPECT_EQ(next_random_bits(state), value);
}

TEST(RandomTest, SeedingGoesThroughTheReferenceSplitmix64) {
  seed_random(0);
  EXPECT_EQ(random_state, (std::array<std::uint64_t, 4>{0xe220a8397b1dcdaf, 0x6e789e6aa1b965f4,
                                                        0x06c45d188009454f, 0xf88bb8a8724c81ec}));
}

TEST(RandomTest, TheExtremeBitsGiveZeroAndTheLargestValueBelowOne) {
  EXPECT_EQ(unit_of_bits(0), 0.0);
  EXPECT_EQ(unit_of_bits(~std::uint64_t{0}), 1.0 - 0x1.0p-53);
  EXPECT_LT(unit_of_bits(~std::uint64_t{0}), 1.0);
}

TEST(RandomTest, ValuesAreUniformInTheHalfOpenUnitInterval) {
  seed_random(7);
  constexpr int n = 200000;
  std::vector<int> deciles(10);
  for (int k = 0; k < n; ++k) {
    const double u = random_unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    ++deciles[static_cast<int>(u * 10)];
  }
  for (int count : deciles) EXPECT_NEAR(count, n / 10, n / 100);  // within 10% of a tenth
}

}  // namespace
}  // namespace kerval
