// The system clock: UTC seconds, and the offset of the zone the process runs in at that instant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/clock.hpp"

namespace kerval {
namespace {

// Sets TZ for the test and puts the old value back.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* zone = std::getenv("TZ")) saved = zone;
  }
  void TearDown() override {
    if (saved)
      setenv("TZ", saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void use_zone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  std::optional<std::string> saved;
};

// POSIX zone strings name the offset west of UTC; tm_gmtoff gives it east of UTC.
TEST_F(ZoneTest, TheOffsetIsTheZonesAtTheInstant) {
  struct Case {
    const char* zone;
    std::int32_t offset;
  };
  for (const Case& c : {Case{"UTC0", 0}, Case{"IST-5:30", 19800}, Case{"NST3:30", -12600},
                        Case{"XYZ+11", -39600}}) {
    use_zone(c.zone);
    EXPECT_EQ(system_clock_reading().utc_offset_seconds, c.offset) << c.zone;
  }
}

TEST_F(ZoneTest, TheSecondsAreUtcWhateverTheZone) {
  use_zone("IST-5:30");
  const std::time_t before = std::time(nullptr);
  const ClockReading reading = system_clock_reading();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(reading.unix_seconds, before);
  EXPECT_LE(reading.unix_seconds, after);
}

TEST(ClockTest, ClockNowReadsTheSourceATestSets) {
  ASSERT_EQ(clock_source, system_clock_reading);
  clock_source = [] { return ClockReading{86'400, 3600}; };
  EXPECT_EQ(clock_now().unix_seconds, 86'400);
  EXPECT_EQ(clock_now().utc_offset_seconds, 3600);
  clock_source = system_clock_reading;
}

}  // namespace
}  // namespace kerval
