// The system's clock and its time zone on Windows: the offset of the zone's rules at that
// instant, daylight saving included.
#include <windows.h>

#include <ctime>

#include "platform/clock.hpp"

namespace kerval {

ClockReading system_clock_reading() {
  const std::time_t now = std::time(nullptr);
  // The same instant as Windows' local time and as UTC; their difference is the offset.
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  FILETIME as_utc{};
  FILETIME as_local{};
  GetSystemTime(&utc);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) ||
      !SystemTimeToFileTime(&utc, &as_utc) || !SystemTimeToFileTime(&local, &as_local))
    return {static_cast<std::int64_t>(now), 0};
  const auto ticks = [](const FILETIME& time) {
    return (static_cast<long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // FILETIME counts 100-nanosecond ticks; the offset is whole seconds.
  const long long offset = (ticks(as_local) - ticks(as_utc)) / 10'000'000;
  return {static_cast<std::int64_t>(now), static_cast<std::int32_t>(offset)};
}

}  // namespace kerval
