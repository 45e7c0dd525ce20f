// The command line: the options kerval takes, as a table, and what a given command line asks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal_choice.hpp"
#include "platform/translation.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {

// What the command line asked for. A non-empty error means it asked for nothing: the program
// says why and ends without opening the display.
struct CommandLine {
  bool show_help = false;
  bool show_version = false;
  bool windowed = false;
  std::optional<PuzzleCode> puzzle;       // --puzzle: played first, as if its game key were pressed
  bool daily = false;                     // --daily: each game key gives a day's puzzle of its game
  std::optional<std::int64_t> daily_day;  // DATE as days since 1970-01-01; none: today
  std::optional<std::uint64_t> seed;      // --seed: every puzzle of the run from this one number
  bool terminal = false;                  // --terminal: play in this terminal even beside a display
  TerminalWay terminal_way = TerminalWay::Ask;  // --terminal=WAY: how the terminal shows it
  bool show_statistics = false;                 // --stats
  bool show_share = false;                      // --share: the share text of a date's dailies
  std::optional<std::int64_t> share_day;        // that date; none: today
  std::string import_file;  // --import-results: the journal to merge into the player's
  std::string error;
};

// Options of one group exclude each other: at most one of them on a command line.
enum class OptionGroup { None, Information, Results, Display, Puzzles };

// Groups whose options exclude each other's too: the results' options end without a display
// or a puzzle, and would leave such an option silently unused, or another information unshown.
// clang-format off
inline constexpr std::array<std::array<OptionGroup, 2>, 3> excluding_groups = {{
    {OptionGroup::Results, OptionGroup::Information},
    {OptionGroup::Results, OptionGroup::Display},
    {OptionGroup::Results, OptionGroup::Puzzles},
}};
// clang-format on

struct Option {
  std::string_view name;        // with its leading "--"
  std::string_view value_name;  // empty when the option takes no value
  OptionGroup group;
  std::string_view help;
  // Records the option in the result; returns an error text, empty when the value is good.
  std::string (*apply)(CommandLine& line, std::string_view value);
  // The value may be left out ("--daily" alone); it is then the next argument only when that
  // is no option.
  bool value_optional = false;
};

// Records a puzzle code's puzzle, or says what is wrong with the code.
std::string apply_puzzle_code(CommandLine& line, std::string_view code);

// Records a run's seed, a whole number from 0 to 2^64 - 1, or says that it is none.
std::string apply_seed(CommandLine& line, std::string_view number);

// The day of a date from 1970-01-01 to today (the player's own date), written YEAR-MONTH-DAY,
// into `day`; else says what is wrong with it.
std::string read_past_date(std::string_view date, std::int64_t& day);

// Records an option of a date (--daily, --share): its flag, and the day of its date, empty
// being today; else says what is wrong with the date.
template <bool CommandLine::*given, std::optional<std::int64_t> CommandLine::*day_of_date>
std::string apply_date_option(CommandLine& line, std::string_view date) {
  line.*given = true;
  if (date.empty()) return {};
  std::int64_t day = 0;
  std::string error = read_past_date(date, day);
  if (error.empty()) line.*day_of_date = day;
  return error;
}

// Records the terminal asked for, and the way it is to show the game when one is named.
std::string apply_terminal(CommandLine& line, std::string_view way);

// The options, sized by their rows, so that no empty option can fill a gap.
// clang-format off
inline constexpr auto options = std::to_array<Option>({
    {"--help", "", OptionGroup::Information, tr_noop("show this help and exit"),
     [](CommandLine& line, std::string_view) { line.show_help = true; return std::string(); }},
    {"--version", "", OptionGroup::Information, tr_noop("show the version and exit"),
     [](CommandLine& line, std::string_view) { line.show_version = true; return std::string(); }},
    {"--window", "", OptionGroup::Display, tr_noop("start in a window at the largest whole scale"),
     [](CommandLine& line, std::string_view) { line.windowed = true; return std::string(); }},
    {"--fullscreen", "", OptionGroup::Display, tr_noop("start full screen (the default)"),
     [](CommandLine& line, std::string_view) { line.windowed = false; return std::string(); }},
    {"--puzzle", "CODE", OptionGroup::Puzzles, tr_noop("start with the puzzle of that code, e.g. X-ZVEBN63P9"),
     apply_puzzle_code},
    {"--daily", "[DATE]", OptionGroup::Puzzles,
     tr_noop("each game key gives that game's daily puzzle of today or DATE"),
     apply_date_option<&CommandLine::daily, &CommandLine::daily_day>, true},
    {"--seed", "N", OptionGroup::Puzzles, tr_noop("every puzzle of the run from the number N (0 to 2^64-1)"),
     apply_seed},
    {"--stats", "", OptionGroup::Results, tr_noop("show the statistics of your results and exit"),
     [](CommandLine& line, std::string_view) { line.show_statistics = true; return std::string(); }},
    {"--share", "[DATE]", OptionGroup::Results,
     tr_noop("print the share text of today's or DATE's dailies from your results"),
     apply_date_option<&CommandLine::show_share, &CommandLine::share_day>, true},
    {"--import-results", "FILE", OptionGroup::Results,
     tr_noop("merge the results in FILE (e.g. exported from the page) into yours and exit"),
     [](CommandLine& line, std::string_view file) { line.import_file = file; return std::string(); }},
    {"--terminal", "[WAY]", OptionGroup::Display,
     tr_noop("play in this terminal; WAY sixel, kitty or text (else the terminal is asked)"),
     apply_terminal, true},
});
// clang-format on

// The arguments after the program name, as main() receives them.
std::vector<std::string_view> command_line_arguments(int argc, char** argv);

// Reads the arguments after the program name. Options are written "--name", a value as
// "--name VALUE" or "--name=VALUE"; "--" ends the options. kerval takes no other arguments.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// Sets up the start a good command line asks for: the window or full screen, the opening
// puzzle, the daily puzzles or the run's seed. main calls it right before run_program.
void start_as_asked(const CommandLine& line);

// The text --help prints: usage, then one line per option of the table.
std::string help_text();

// The text --version prints.
std::string version_text();

}  // namespace kerval
