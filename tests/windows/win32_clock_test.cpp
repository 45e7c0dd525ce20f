// The clock on Windows: UTC seconds, and the offset of the system's zone at that instant, held
// against the C library's own reading of the zone (localtime, then back to seconds as UTC).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/clock.hpp"

namespace kerval {
namespace {

TEST(Win32ClockTest, TheOffsetIsTheOneTheCLibraryReadsForThatInstant) {
  // TZ would make the C library read another zone than the system's.
  _putenv("TZ=");
  _tzset();
  const std::time_t before = std::time(nullptr);
  const ClockReading reading = system_clock_reading();
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(reading.unix_seconds, before);
  EXPECT_LE(reading.unix_seconds, after);
  const std::time_t now = static_cast<std::time_t>(reading.unix_seconds);
  std::tm local = *std::localtime(&now);
  EXPECT_EQ(reading.utc_offset_seconds, static_cast<std::int32_t>(_mkgmtime(&local) - now));
}

}  // namespace
}  // namespace kerval
