// The journal's line: writing a result and reading one back, refusing anything else.
#include "results/result_line.hpp"

#include <array>
#include <cstdio>

#include "board/board.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

namespace {

// The fields of a line of the first version; this version's lines add the zone's offset.
constexpr std::size_t first_field_count = 7;
// One more than the first version's count, for the offset that comes last, so fields 0 to 6 keep
// their places in both versions.
constexpr std::size_t field_count = first_field_count + 1;

// A line's fields: the first field_count kept, every one counted, so that a line of many
// spaces costs no more than a good one.
struct Fields {
  // Places a short line doesn't fill stay empty views, so any index below field_count can be read
  // whatever the line holds.
  std::array<std::string_view, field_count> kept{};
  std::size_t count = 0;
  std::string_view operator[](std::size_t i) const { return kept[i]; }
  std::size_t size() const { return count; }
};

// Splits at every single space without merging runs: "a  b" counts three fields, the middle one
// empty, and an empty line counts one empty field. Doubled or trailing spaces therefore raise the
// count and make a line fail the count check in read_result_line. The views point into `line`,
// which must outlive them.
Fields split_fields(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t space = line.find(' ', start);
    // For the last field `space` is npos, and npos less `start` is still at least what remains, so
    // substr stops at the line's end. From the ninth field on, nothing is stored, which keeps the
    // index inside the array.
    if (fields.count < field_count) fields.kept[fields.count] = line.substr(start, space - start);
    ++fields.count;
    if (space == std::string_view::npos) return fields;
    start = space + 1;
  }
}

// The match is exact, capitals included, against the names format_result_line writes.
std::optional<Variant> variant_named(std::string_view name) {
  for (Variant variant : all_variants)
    if (name == variant_name(variant)) return variant;
  return std::nullopt;
}

ResultReading refused(std::string reason) { return {std::nullopt, std::move(reason)}; }

}  // namespace

// Ended at 2026-12-25T20:00:00Z with the offset +09:00, a result was played on 2026-12-26; with no
// offset it counts for 2026-12-25.
std::int64_t played_day(const Result& result) {
  return local_day(result.ended, result.utc_offset.value_or(0));
}

// The order of the fields here is the order of the indices in read_result_line, so the two change
// together. The presence of the offset picks both the tag and the eighth field, which keeps a
// line's tag and its field count in agreement.
std::string format_result_line(const Result& result) {
  std::string line(result.utc_offset ? result_line_version : first_result_line_version);
  line += ' ' + format_moment(result.ended);
  line += ' ' + std::string(variant_name(result.code.variant));
  line += ' ' + format_puzzle_code(result.code);
  line += ' ' + (result.daily ? format_date(*result.daily) : std::string("-"));
  line += ' ' + std::string(outcome_name(result.outcome));
  line += ' ' + std::to_string(result.seconds);
  if (result.utc_offset) line += ' ' + format_utc_offset(*result.utc_offset);
  return line;
}

// Stops at the first check that fails, so the reason names one fault only. The tag comes first
// because it decides how many fields to expect, then the count, and only then the single fields.
// The result is handed out only once every field has passed.
ResultReading read_result_line(std::string_view line) {
  const Fields fields = split_fields(line);
  const bool first_version = fields[0] == first_result_line_version;
  if (!first_version && fields[0] != result_line_version) {
    if (fields[0].starts_with("kerval"))
      return refused(
          fill(tr("written by another version of kerval (%s)"), {quoted_text(fields[0])}));
    return refused(fill(tr("not a result line: it starts with %s, not %s"),
                        {quoted_text(fields[0]), result_line_version}));
  }
  // The count must match exactly: a "kerval1" line with eight fields is refused just as a
  // "kerval2" line with seven.
  const std::size_t lines_fields = first_version ? first_field_count : field_count;
  if (fields.size() != lines_fields)
    return refused(fill(
        tr_plural("it has %s field, a %s line has %s", "it has %s fields, a %s line has %s",
                  fields.size()),
        {std::to_string(fields.size()), std::string(fields[0]), std::to_string(lines_fields)}));
  Result result{};
  // Read ahead of the fields before it because the daily check below needs the player's date. A
  // daily of 2026-12-25 ended at 2026-12-24T16:00:00Z is accepted with +09:00, where it was
  // already 01:00 on the 25th, and refused without an offset.
  if (!first_version) {
    const auto offset = parse_utc_offset(fields[7]);
    if (!offset)
      return refused(
          fill(tr("the zone's offset %s is not one like +09:00 or -10:00, up to 18 hours"),
               {quoted_text(fields[7])}));
    result.utc_offset = *offset;
  }
  const auto ended = parse_moment(fields[1]);
  if (!ended)
    return refused(fill(tr("the time %s is not a UTC date and time like 2026-12-25T03:22:58Z"),
                        {quoted_text(fields[1])}));
  result.ended = *ended;
  const auto variant = variant_named(fields[2]);
  if (!variant)
    // TRANSLATORS: the games' names as a journal line writes them follow, left in English.
    return refused(
        fill(tr("the game %s is not %s"),
             {quoted_text(fields[2]), game_names_joined(tr(" or "), GameNames::Written)}));
  const CodeReading code = read_puzzle_code(fields[3]);
  // Writing the code out again and comparing lets through one spelling only, so a line that is
  // read is written back with the same code. The left side is tested first, as the right side
  // dereferences the code.
  if (!code.code || format_puzzle_code(*code.code) != fields[3])
    return refused(fill(tr("the puzzle code %s does not read: %s"),
                        {quoted_text(fields[3]),
                         code.code ? tr("it is not written as kerval writes it") : code.error}));
  if (code.code->variant != *variant)
    return refused(fill(tr("the puzzle code %s is not a %s puzzle"),
                        {quoted_text(fields[3]), variant_name(*variant)}));
  result.code = *code.code;
  // With "-" the daily field stays unset, and neither the date nor the puzzle is checked against a
  // daily.
  if (fields[4] != "-") {
    const auto day = parse_date(fields[4]);
    if (!day)
      return refused(fill(tr("the daily date %s is neither '-' nor a date like 2026-12-25"),
                          {quoted_text(fields[4])}));
    // The daily is worked out anew from its date and game, so a line can't claim as a daily a
    // puzzle that wasn't that day's.
    if (daily_puzzle(*day, *variant) != result.code)
      return refused(fill(tr("the puzzle %s is not the daily %s puzzle of %s"),
                          {fields[3], variant_name(*variant), fields[4]}));
    // A daily comes out at midnight of its date in the player's zone, never before.
    if (*day > local_day(*ended, result.utc_offset.value_or(0)))
      return refused(fill(tr("the daily puzzle of %s ended before that date"), {fields[4]}));
    result.daily = *day;
  }
  // The flag is needed because Result{} starts with the outcome Solved: without it an unknown word
  // would pass as a solved puzzle.
  bool known_outcome = false;
  for (std::size_t i = 0; i < outcome_names.size(); ++i) {
    if (fields[5] == outcome_names[i]) {
      result.outcome = static_cast<Outcome>(i);
      known_outcome = true;
    }
  }
  if (!known_outcome)
    // TRANSLATORS: the outcomes as a journal line writes them, left in English.
    return refused(
        fill(tr("the outcome %s is not solved, revealed or missed"), {quoted_text(fields[5])}));
  const std::string_view seconds = fields[6];
  // The order matters: std::stoll throws on an empty text or one without digits and on overflow,
  // so it runs only on one to nine digits. The digit test also shuts out the signs and leading
  // blanks it would accept. 40000000 passes, 40000001 is refused.
  if (seconds.empty() || seconds.size() > 9 ||
      seconds.find_first_not_of("0123456789") != std::string_view::npos ||
      std::stoll(std::string(seconds)) > longest_result_seconds)
    return refused(fill(tr("the time taken %s is not a whole number of seconds up to %s"),
                        {quoted_text(seconds), std::to_string(longest_result_seconds)}));
  result.seconds = std::stoll(std::string(seconds));
  return {result, {}};
}

}  // namespace kerval
