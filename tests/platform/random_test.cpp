// The random source: reproducible per seed, always within [0, 1).
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "platform/random.hpp"

namespace kerval {
namespace {

std::vector<double> sequence(int n) {
  std::vector<double> values;
  for (int k = 0; k < n; ++k) values.push_back(random_unit());
  return values;
}

TEST(RandomTest, TwoSeedingsInOneSecondGiveTheSameSequence) {
  // Retry across a second boundary: both seedings must fall within one clock second.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    seed_random_from_clock();
    const auto first = sequence(100);
    seed_random_from_clock();
    const auto second = sequence(100);
    if (std::time(nullptr) != before) continue;
    EXPECT_EQ(first, second);
    return;
  }
  FAIL() << "the clock second changed on every attempt";
}

TEST(RandomTest, DifferentSecondsGiveDifferentSequences) {
  seed_random(1000);
  const auto first = sequence(10);
  seed_random(1001);
  EXPECT_NE(first, sequence(10));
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
