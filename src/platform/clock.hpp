// The one clock: every reading of "now" (seeds, result times, today, the daily) comes from here.
#pragma once

#include <cstdint>

namespace kerval {

// An instant and the local time zone's offset from UTC at that instant.
struct ClockReading {
  std::int64_t unix_seconds;        // UTC seconds since 1970
  std::int32_t utc_offset_seconds;  // the local time zone's offset at that instant
};

// The system's clock and time zone.
ClockReading system_clock_reading();

// Where clock_now reads: the system's clock, or a test's fixed instant. A fresh program puts
// it back.
inline ClockReading (*clock_source)() = system_clock_reading;

// Now, as everything reads it.
inline ClockReading clock_now() { return clock_source(); }

}  // namespace kerval
