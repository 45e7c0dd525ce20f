// Dates and moments as the journal writes them: 2026-12-25, 2026-12-25T03:22:58Z and a zone's
// offset from UTC, +09:00; and the player's own date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"

namespace kerval {

// A date of the proleptic Gregorian calendar.
struct CivilDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to the month's length
};

// Whole days from 1970-01-01 to the date (negative before it).
std::int64_t days_from_civil(CivilDate date);

// The date that many whole days after 1970-01-01.
CivilDate civil_from_days(std::int64_t days);

// "YYYY-MM-DD" of a day number, years 0000 to 9999.
std::string format_date(std::int64_t day);

// "YYYY-MM-DDThh:mm:ssZ" of a moment in seconds since 1970-01-01 00:00 UTC.
std::string format_moment(std::int64_t seconds);

// The day number of exactly "YYYY-MM-DD" (four, two and two digits), or nothing when the text
// is not that shape or names no date (2026-02-30, month 13).
std::optional<std::int64_t> parse_date(std::string_view text);

// The seconds of exactly "YYYY-MM-DDThh:mm:ssZ", or nothing.
std::optional<std::int64_t> parse_moment(std::string_view text);

// The calendar date, as a day number, of a moment in a zone `utc_offset_seconds` ahead of UTC:
// the player's own date where the offset is the player's zone's at that moment.
std::int64_t local_day(std::int64_t unix_seconds, std::int32_t utc_offset_seconds);

// The player's own date now: today in the player's zone, where the daily puzzle turns at
// midnight.
std::int64_t player_day(ClockReading now);

// The most a zone's offset from UTC may be, either way: 18 hours, beyond every zone there is.
inline constexpr std::int32_t largest_utc_offset = 18 * 3600;

// "+09:00", "-10:00", "+00:00" of an offset from UTC in whole minutes (seconds are dropped).
std::string format_utc_offset(std::int32_t seconds);

// The seconds of exactly "+hh:mm" or "-hh:mm" up to largest_utc_offset, or nothing.
std::optional<std::int32_t> parse_utc_offset(std::string_view text);

// A length of time as a player reads it: "2:31", "0:07", "1:02:03" from an hour on.
std::string format_duration(std::int64_t seconds);

}  // namespace kerval
