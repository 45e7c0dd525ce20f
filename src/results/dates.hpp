// UTC dates and moments as the journal writes them: 2026-12-25 and 2026-12-25T03:22:58Z.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A length of time as a player reads it: "2:31", "0:07", "1:02:03" from an hour on.
std::string format_duration(std::int64_t seconds);

}  // namespace kerval
