// The journal's line: writing a result and reading one back, refusing anything else.
#include "results/result_line.hpp"

#include <array>
#include <cstdio>

#include "board/board.hpp"
#include "platform/standard_streams.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

namespace {

constexpr std::size_t field_count = 7;

// A line's fields: the first field_count kept, every one counted, so that a line of many
// spaces costs no more than a good one.
struct Fields {
  std::array<std::string_view, field_count> kept{};
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const { return kept[i]; }
  std::size_t size() const { return count; }
};

Fields split_fields(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    if (fields.count < field_count) fields.kept[fields.count] = line.substr(start, space - start);
    ++fields.count;
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

std::optional<Variant> variant_named(std::string_view name) {
  for (Variant variant : all_variants)
    if (name == variant_name(variant)) return variant;
  return std::nullopt;
}

ResultReading refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

std::string format_result_line(const Result& result) {
  std::string line(result_line_version);
  line += ' ' + format_moment(result.ended);
  line += ' ' + std::string(variant_name(result.code.variant));
  line += ' ' + format_puzzle_code(result.code);
  line += ' ' + (result.daily ? format_date(*result.daily) : std::string("-"));
  line += ' ' + std::string(outcome_name(result.outcome));
  line += ' ' + std::to_string(result.seconds);
  return line;
}

ResultReading read_result_line(std::string_view line) {
  const Fields fields = split_fields(line);
  if (fields[0] != result_line_version) {
    if (fields[0].starts_with("kerval"))
      return refused("written by another version of kerval (" + quoted_text(fields[0]) + ")");
    return refused("not a result line: it starts with " + quoted_text(fields[0]) + ", not " +
                   std::string(result_line_version));
  }
  if (fields.size() != field_count)
    return refused("it has " + std::to_string(fields.size()) + " fields, a result line has " +
                   std::to_string(field_count));
  Result result{};
  const auto ended = parse_moment(fields[1]);
  if (!ended)
    return refused("the time " + quoted_text(fields[1]) +
                   " is not a UTC date and time like 2026-12-25T03:22:58Z");
  result.ended = *ended;
  const auto variant = variant_named(fields[2]);
  if (!variant)
    return refused("the game " + quoted_text(fields[2]) + " is not " + game_names_joined(" or "));
  const CodeReading code = read_puzzle_code(fields[3]);
  if (!code.code || format_puzzle_code(*code.code) != fields[3])
    return refused("the puzzle code " + quoted_text(fields[3]) + " does not read: " +
                   (code.code ? "it is not written as kerval writes it" : code.error));
  if (code.code->variant != *variant)
    return refused("the puzzle code " + quoted_text(fields[3]) + " is not a " +
                   variant_name(*variant) + " puzzle");
  result.code = *code.code;
  if (fields[4] != "-") {
    const auto day = parse_date(fields[4]);
    if (!day)
      return refused("the daily date " + quoted_text(fields[4]) +
                     " is neither '-' nor a date like 2026-12-25");
    if (daily_puzzle(*day, *variant) != result.code)
      return refused("the puzzle " + std::string(fields[3]) + " is not the daily " +
                     variant_name(*variant) + " puzzle of " + std::string(fields[4]));
    if (*day > utc_day(static_cast<std::time_t>(result.ended)))
      return refused("the daily puzzle of " + std::string(fields[4]) + " ended before that date");
    result.daily = *day;
  }
  bool known_outcome = false;
  for (std::size_t i = 0; i < outcome_names.size(); ++i) {
    if (fields[5] == outcome_names[i]) {
      result.outcome = static_cast<Outcome>(i);
      known_outcome = true;
    }
  }
  if (!known_outcome)
    return refused("the outcome " + quoted_text(fields[5]) + " is not solved, revealed or missed");
  const std::string_view seconds = fields[6];
  if (seconds.empty() || seconds.size() > 9 ||
      seconds.find_first_not_of("0123456789") != std::string_view::npos ||
      std::stoll(std::string(seconds)) > longest_result_seconds)
    return refused("the time taken " + quoted_text(seconds) +
                   " is not a whole number of seconds up to " +
                   std::to_string(longest_result_seconds));
  result.seconds = std::stoll(std::string(seconds));
  return {result, {}};
}

}  // namespace kerval
