// Whole numbers on a tool's command line: decimal digits only and within the tool's range,
// else one line on standard error and exit status 2. No sign, no blanks, no overflow.
#pragma once

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/standard_streams.hpp"

namespace kerval {

// The number `text` spells when it is digits only and from low to high.
inline std::optional<unsigned long long> parse_number(std::string_view text, unsigned long long low,
                                                      unsigned long long high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  unsigned long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

// The number `text` spells, or the tool ends with status 2 saying what `what` must be.
inline unsigned long long number_argument(const char* tool, const char* what, std::string_view text,
                                          unsigned long long low, unsigned long long high) {
  if (const auto value = parse_number(text, low, high)) return *value;
  tell_error_as(tool, std::string(what) + " must be a whole number from " + std::to_string(low) +
                          " to " + std::to_string(high) + ", not " + quoted_text(text));
  std::exit(2);
}

}  // namespace kerval
