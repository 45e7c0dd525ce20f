// Parsing the command line against the option table.
#include "frontend/command_line.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "frontend/number_argument.hpp"
#include "frontend/puzzle_choice.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "puzzle/daily.hpp"
#include "results/dates.hpp"

namespace kerval {

namespace {

// Matches the whole name exactly, so a shortened option is unknown. The pointer goes into the
// constant table, which lets parse_command_line tell options apart by address.
const Option* find_option(std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [name](const Option& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

// Whether options of groups a and b exclude each other.
bool excluding(OptionGroup a, OptionGroup b) {
  // Two options of group None would count as excluding here, so the caller rules None out first.
  // The pairs are listed one way round and tested both ways.
  return a == b || std::any_of(excluding_groups.begin(), excluding_groups.end(),
                               [a, b](const std::array<OptionGroup, 2>& pair) {
                                 return (pair[0] == a && pair[1] == b) ||
                                        (pair[0] == b && pair[1] == a);
                               });
}

}  // namespace

std::string apply_puzzle_code(CommandLine& line, std::string_view code) {
  CodeReading reading = read_puzzle_code(code);
  line.puzzle = reading.code;
  // The error is a member, not a local variable, so without the move it would be copied.
  return std::move(reading.error);
}

std::string apply_seed(CommandLine& line, std::string_view number) {
  const auto seed = parse_number(number, 0, std::numeric_limits<std::uint64_t>::max());
  // Zero is a valid seed, so failure shows as an empty optional and not as a number.
  if (!seed) return tr("N must be a whole number from 0 to 18446744073709551615");
  line.seed = *seed;
  return {};
}

// Writes day only on success. The clock is read once, so today and the offset named in the message
// belong to the same moment.
std::string read_past_date(std::string_view date, std::int64_t& day) {
  const ClockReading now = clock_now();
  const std::int64_t today = player_day(now);
  // The length test comes first because the indexing and substr calls after it rely on ten
  // characters. Joining the three parts leaves eight characters that must all be digits, so a sign
  // or a space is refused.
  const bool date_shaped = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                           (std::string(date.substr(0, 4)) + std::string(date.substr(5, 2)) +
                            std::string(date.substr(8, 2)))
                                   .find_first_not_of("0123456789") == std::string::npos;
  if (!date_shaped)
    return fill(tr("the date %s is not written YEAR-MONTH-DAY, e.g. 2026-12-20"),
                {quoted_text(date)});
  const auto parsed = parse_date(date);
  if (!parsed) return fill(tr("there is no date %s"), {date});
  // Day 0 is 1970-01-01, so 1969-12-31 would be -1.
  if (*parsed < 0) return tr("daily puzzles start on 1970-01-01");
  if (*parsed > today)
    // TRANSLATORS: the date asked for, today, and the zone's offset, e.g. "+09:00".
    return fill(tr("%s is after today, %s (UTC%s): its puzzles are not out yet"),
                {date, format_date(today), format_utc_offset(now.utc_offset_seconds)});
  day = *parsed;
  return {};
}

std::string apply_terminal(CommandLine& line, std::string_view way) {
  line.terminal = true;
  // With no way named, terminal_way keeps its default, Ask.
  if (way.empty()) return {};
  for (const TerminalWayName& named : terminal_way_names) {
    if (named.name == way) {
      line.terminal_way = named.way;
      return {};
    }
  }
  return fill(tr("WAY must be sixel, kitty or text, not %s"), {quoted_text(way)});
}

std::vector<std::string_view> command_line_arguments(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  // The views point into argv and copy nothing, so those strings must outlive them.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine line;
  std::vector<const Option*> given;
  // Resets the whole result first, so nothing recorded by earlier options survives beside an
  // error: "--window --seed x" comes back with windowed false.
  auto fail = [&line](std::string error) {
    line = CommandLine{};
    line.error = std::move(error);
    return line;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument.empty()) return fail(tr("an empty argument"));
    if (argument == "--") {
      if (i + 1 < arguments.size())
        return fail(fill(tr("unexpected argument %s"), {quoted_text(arguments[i + 1])}));
      break;
    }
    // A lone "-" is refused here, while "-h" goes on and ends as an unknown option.
    if (argument.size() < 2 || argument[0] != '-')
      return fail(fill(tr("unexpected argument %s"), {quoted_text(argument)}));
    const std::size_t equals = argument.find('=');
    // Only the first "=" splits, so a value may contain more of them. Without one, npos makes the
    // name the whole argument.
    const std::string_view name = argument.substr(0, equals);
    const Option* option = find_option(name);
    if (option == nullptr) return fail(fill(tr("unknown option %s"), {quoted_text(name)}));
    for (const Option* earlier : given) {
      // Tested before the groups, since a repeated option shares its own group and would be
      // reported as excluding itself.
      if (earlier == option) return fail(fill(tr("%s is given twice"), {name}));
      if (option->group != OptionGroup::None && excluding(earlier->group, option->group))
        return fail(fill(tr("%s and %s exclude each other"), {earlier->name, name}));
    }
    given.push_back(option);
    std::string_view value;
    if (option->value_name.empty()) {
      if (equals != std::string_view::npos) return fail(fill(tr("%s takes no value"), {name}));
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (option->value_optional) {
      // An empty next argument is a value left empty, refused as every empty value is.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with('-')) {
        value = arguments[++i];
        // The general check below lets an empty optional value pass when there is no "=", so
        // without this test an empty argument after "--daily" would mean today.
        if (value.empty())
          return fail(std::string(name) + " needs a value, " +
                      std::string(option->value_name.substr(1, option->value_name.size() - 2)));
      }
    } else if (i + 1 < arguments.size()) {
      // A required value is taken even when it starts with "-": "--seed -5" hands "-5" to
      // apply_seed.
      value = arguments[++i];
    } else {
      return fail(fill(tr("%s needs a value, %s"), {name, option->value_name}));
    }
    // Refuses "--daily=" but accepts a bare "--daily". The message drops the brackets of an
    // optional value's name, so "[DATE]" reads DATE.
    if (!option->value_name.empty() && value.empty() &&
        (!option->value_optional || equals != std::string_view::npos))
      return fail(fill(tr("%s needs a value, %s"),
                       {name, option->value_optional
                                  ? option->value_name.substr(1, option->value_name.size() - 2)
                                  : option->value_name}));
    std::string error = option->apply(line, value);
    if (!error.empty()) return fail(std::string(name) + ": " + error);
  }
  return line;
}

void start_as_asked(const CommandLine& line) {
  start_windowed = line.windowed;
  terminal_wanted = line.terminal;
  terminal_way = line.terminal_way;
  opening_puzzle = line.puzzle;
  if (line.daily) {
    puzzle_seeds = PuzzleSeeds::Daily;
    daily_day = line.daily_day;  // none: today, whenever a game key is pressed
  }
  // Tests whether a seed was given, not its value, so seed 0 counts.
  if (line.seed) seed_run(*line.seed);
}

std::string help_text() {
  std::string text =
      fill(tr("Usage: kerval [OPTION]...\nA keyboard-driven deduction puzzle for %s.\n\n"),
           {game_names_joined(tr(" and "), GameNames::Shown)});
  for (const Option& option : options) {
    std::string left = "  ";
    left.append(option.name);
    if (!option.value_name.empty()) left.append(" ").append(option.value_name);
    // Help starts at column 20, or two spaces after a longer left part: "  --seed N" grows from 10
    // to 20 characters, "  --import-results FILE" from 23 to 25.
    left.resize(std::max<std::size_t>(left.size() + 2, 20), ' ');
    text.append(left).append(tr(option.help)).append("\n");
  }
  return text;
}

std::string version_text() {
  // KERVAL_VERSION must be a string literal, because it is joined to its neighbours at compile
  // time.
  return "kerval " KERVAL_VERSION
         "\n"
         "Copyright (C) 2026-2027 the kerval developers\n"
         "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace kerval
