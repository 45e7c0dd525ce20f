// The system's clock and its time zone.
#include "platform/clock.hpp"

#include <ctime>

namespace kerval {

ClockReading system_clock_reading() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // tm_gmtoff is the zone's offset at that instant, daylight saving included.
  const bool zoned = localtime_r(&now, &local) != nullptr;
  return {static_cast<std::int64_t>(now), zoned ? static_cast<std::int32_t>(local.tm_gmtoff) : 0};
}

}  // namespace kerval
