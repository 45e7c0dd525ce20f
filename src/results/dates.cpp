// Calendar arithmetic on day numbers, by the usual era-of-400-years method.
#include "results/dates.hpp"

#include <charconv>
#include <cstdint>

namespace kerval {

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table as month - 1, so it must already be 1 to 12; parse_date tests that
// range before it calls here.
int month_length(int year, int month) {
  constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// The value in decimal, zero-padded to `width` characters, the sign counted, as printf's "%0*d"
// writes it (printf would bring the float formatting along for integers alone).
void append_padded(std::string& out, std::int64_t value, int width) {
  // Room enough for the 20 digits of the largest 64-bit magnitude.
  char text[24];
  // Negated as unsigned, since negating the smallest int64 as a signed value would overflow.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const char* const end = std::to_chars(text, text + sizeof text, magnitude).ptr;
  // The sign takes one place of the width and goes before the zeros: -5 at width 4 becomes "-005".
  if (value < 0) {
    out += '-';
    --width;
  }
  if (width > end - text) out.append(static_cast<std::size_t>(width - (end - text)), '0');
  out.append(text, static_cast<std::size_t>(end - text));
}

// The value of exactly `count` decimal digits at `text`, or -1.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  // Too short a text gives the same -1 as a non-digit. A sign is no digit either, so a real value
  // is never negative and callers can test for less than 0.
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

constexpr std::int64_t seconds_per_day = 86400;

// Rounds down for a positive b, where plain division rounds toward zero: -1 / 86400 is 0 with
// remainder -1, so the result is -1. Moments before 1970 and years before 0 depend on this.
std::int64_t floor_divide(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

}  // namespace

std::int64_t days_from_civil(CivilDate date) {
  // Years counted from March, so that the leap day ends the year.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  // Rounding down keeps year_of_era within 0 to 399 for negative years too.
  const std::int64_t era = floor_divide(y, 400);
  const std::int64_t year_of_era = y - era * 400;
  // March becomes 0 and February 11.
  const std::int64_t month_from_march = (date.month + 9) % 12;
  // Five months from March on have 153 days, and the rounding spreads them as 31, 30, 31, 30, 31:
  // April (1) gives 155 / 5 = 31 days before it, May (2) gives 308 / 5 = 61.
  const std::int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01, where era 0
  // starts, and 1970-01-01.
  return era * 146097 + day_of_era - 719468;
}

CivilDate civil_from_days(std::int64_t days) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = floor_divide(z, 146097);
  const std::int64_t day_of_era = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives whole years. The last
  // term matters on an era's final day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000
  // would give 400.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // The inverse of the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 /
  // 153 = 1, April.
  const std::int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  const int month =
      static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  // January and February end the March-based year, so they belong to the next calendar year.
  const int year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::string format_date(std::int64_t day) {
  const CivilDate date = civil_from_days(day);
  std::string text;
  append_padded(text, date.year, 4);
  text += '-';
  append_padded(text, date.month, 2);
  text += '-';
  append_padded(text, date.day, 2);
  return text;
}

std::string format_moment(std::int64_t seconds) {
  // Second -1 falls on day -1 with 86399 seconds into it, which is written 1969-12-31T23:59:59Z.
  const std::int64_t day = floor_divide(seconds, seconds_per_day);
  const std::int64_t in_day = seconds - day * seconds_per_day;
  std::string text = format_date(day);
  text += 'T';
  append_padded(text, in_day / 3600, 2);
  text += ':';
  append_padded(text, in_day / 60 % 60, 2);
  text += ':';
  append_padded(text, in_day % 60, 2);
  text += 'Z';
  return text;
}

std::optional<std::int64_t> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  // The month's range comes before month_length, which indexes a table by it. The -1 of an
  // unreadable field fails these same tests.
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > month_length(year, month))
    return std::nullopt;
  return days_from_civil({year, month, day});
}

std::optional<std::int64_t> parse_moment(std::string_view text) {
  if (text.size() != 20 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  const auto day = parse_date(text.substr(0, 10));
  const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  // Hour 24 and a leap second's 60 are refused.
  if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return *day * seconds_per_day + hour * 3600 + minute * 60 + second;
}

std::int64_t local_day(std::int64_t unix_seconds, std::int32_t utc_offset_seconds) {
  // The offset is added before dividing: 15:00 UTC at +09:00 is 54000 + 32400 = 86400, already the
  // next day.
  return floor_divide(unix_seconds + utc_offset_seconds, seconds_per_day);
}

std::int64_t player_day(ClockReading now) {
  return local_day(now.unix_seconds, now.utc_offset_seconds);
}

std::string format_utc_offset(std::int32_t seconds) {
  const std::int32_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
  std::string text(1, seconds < 0 ? '-' : '+');
  append_padded(text, minutes / 60, 2);
  text += ':';
  append_padded(text, minutes % 60, 2);
  return text;
}

std::optional<std::int32_t> parse_utc_offset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
  const int hours = digits(text, 1, 2), minutes = digits(text, 4, 2);
  // Hours need no upper bound here, as the limit on the total below covers them: "+18:00" passes
  // and "+18:01" does not.
  if (hours < 0 || minutes < 0 || minutes > 59) return std::nullopt;
  const std::int32_t seconds = hours * 3600 + minutes * 60;
  // "-00:00" is the usual mark of an unknown offset, never one kerval writes.
  if (seconds > largest_utc_offset || (seconds == 0 && text[0] == '-')) return std::nullopt;
  return text[0] == '-' ? -seconds : seconds;
}

std::string format_duration(std::int64_t seconds) {
  std::string text;
  // Minutes are padded only after an hour: 3723 gives "1:02:03", while 151 gives "2:31".
  if (seconds >= 3600) {
    append_padded(text, seconds / 3600, 1);
    text += ':';
    append_padded(text, seconds / 60 % 60, 2);
  } else {
    append_padded(text, seconds / 60, 1);
  }
  text += ':';
  append_padded(text, seconds % 60, 2);
  return text;
}

}  // namespace kerval
