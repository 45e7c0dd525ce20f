// The command line: every option, "--", and every kind of bad input, each a row of one table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/command_line.hpp"
#include "platform/clock.hpp"
#include "puzzle/daily.hpp"

namespace kerval {
namespace {

// Runs parse_command_line, help_text and version_text directly and compares what they return. One
// loop takes rows of arguments through the parser and checks three flags and the error text; the
// later tests look at what a row cannot hold, such as the puzzle, day, seed and terminal way of an
// accepted line. The parser reads today's date through the global clock_source, so the test of
// later dates replaces that clock and puts it back at its end. The last test holds the help text
// against the program's own option table.
struct Case {
  std::vector<std::string> arguments;
  bool help;
  bool version;
  bool windowed;
  std::string error;  // a part of the expected error text; empty when none is expected
};

// 100002 characters in all, to show that an error quotes only a part of a huge argument. It must
// stand before the table: variables of one file are initialised in the order they are defined, and
// the table copies this string.
const std::string long_argument = "--" + std::string(100000, 'x');

// clang-format off
const std::vector<Case> cases = {
    // arguments                             help   version windowed error
    {{},                                     false, false,  false,   ""},
    {{"--help"},                             true,  false,  false,   ""},
    {{"--version"},                          false, true,   false,   ""},
    {{"--window"},                           false, false,  true,    ""},
    {{"--fullscreen"},                       false, false,  false,   ""},
    {{"--window", "--help"},                 true,  false,  true,    ""},
    {{"--"},                                 false, false,  false,   ""},
    {{"--window", "--"},                     false, false,  true,    ""},
    {{"--", "--help"},                       false, false,  false,   "unexpected argument '--help'"},
    {{"--", "--", "--window"},               false, false,  false,   "unexpected argument '--'"},
    {{"play"},                               false, false,  false,   "unexpected argument 'play'"},
    {{"-h"},                                 false, false,  false,   "unknown option '-h'"},
    {{"-"},                                  false, false,  false,   "unexpected argument '-'"},
    {{"--bogus"},                            false, false,  false,   "unknown option '--bogus'"},
    {{"--Window"},                           false, false,  false,   "unknown option '--Window'"},
    {{"--win"},                              false, false,  false,   "unknown option '--win'"},
    {{"--help=yes"},                         false, false,  false,   "--help takes no value"},
    {{"--window="},                          false, false,  false,   "--window takes no value"},
    {{""},                                   false, false,  false,   "an empty argument"},
    {{"--window", ""},                       false, false,  false,   "an empty argument"},
    {{"--window", "--window"},               false, false,  false,   "--window is given twice"},
    {{"--help", "--help"},                   false, false,  false,   "--help is given twice"},
    {{"--window", "--fullscreen"},           false, false,  false,   "--window and --fullscreen exclude"},
    {{"--fullscreen", "--window"},           false, false,  false,   "--fullscreen and --window exclude"},
    {{"--help", "--version"},                false, false,  false,   "--help and --version exclude"},
    {{"--window", "--bogus", "--help"},      false, false,  false,   "unknown option '--bogus'"},
    {{"--a\nb"},                             false, false,  false,   "unknown option '--a\\x0Ab'"},
    // A backslash of the argument is escaped too, so that it cannot pass for an escape.
    {{"--a\\x0Ab"},                          false, false,  false,   "unknown option '--a\\x5Cx0Ab'"},
    {{long_argument},                        false, false,  false,   "unknown option '--xxxxxx"},
    {{"--puzzle", "X-ZVEBN63P9"},            false, false,  false,   ""},
    {{"--daily", "--window"},                false, false,  true,    ""},
    {{"--seed", "7"},                        false, false,  false,   ""},
    {{"--puzzle"},                           false, false,  false,   "--puzzle needs a value, CODE"},
    {{"--puzzle="},                          false, false,  false,   "--puzzle needs a value, CODE"},
    {{"--puzzle", ""},                       false, false,  false,   "--puzzle needs a value, CODE"},
    {{"--puzzle", "X-ZVEBN63P9ABCD"},        false, false,  false,   "--puzzle: the puzzle code is too long"},
    {{"--puzzle", "Q-ZVEBN63P9"},            false, false,  false,   "--puzzle: the puzzle code starts with 'Q', not C, M, X or S"},
    {{"--puzzle", "X-ZVEBN6UP9"},            false, false,  false,   "--puzzle: the puzzle code has 'U' at place 9"},
    {{"--puzzle", "X-ZVEBN63P8"},            false, false,  false,   "--puzzle: the puzzle code's check character does not match"},
    {{"--puzzle", "X-ZVEBN6P39"},            false, false,  false,   "--puzzle: the puzzle code's check character does not match"},
    {{"--puzzle", "X-ZVEBN63P9", "--daily"}, false, false,  false,   "--puzzle and --daily exclude each other"},
    {{"--daily", "--puzzle=X-ZVEBN63P9"},    false, false,  false,   "--daily and --puzzle exclude each other"},
    {{"--daily", "--seed", "1"},             false, false,  false,   "--daily and --seed exclude each other"},
    {{"--puzzle", "--daily"},                false, false,  false,   "--puzzle: the puzzle code starts with '-'"},
    {{"--daily=yes"},                        false, false,  false,   "--daily: the date 'yes' is not written YEAR-MONTH-DAY"},
    {{"--daily", "2026-12-20", "--window"},  false, false,  true,    ""},
    {{"--daily", "yes"},                     false, false,  false,   "--daily: the date 'yes' is not written"},
    {{"--daily="},                           false, false,  false,   "--daily needs a value, DATE"},
    {{"--daily", ""},                        false, false,  false,   "--daily needs a value, DATE"},
    {{"--terminal", ""},                     false, false,  false,   "--terminal needs a value, WAY"},
    {{"--share", ""},                        false, false,  false,   "--share needs a value, DATE"},
    {{"--share", "2026-02-30"},              false, false,  false,   "--share: there is no date 2026-02-30"},
    {{"--share", "--stats"},                 false, false,  false,   "--share and --stats exclude each other"},
    {{"--stats", "--help"},                  false, false,  false,   "--stats and --help exclude each other"},
    {{"--version", "--import-results", "f"}, false, false,  false,   "--version and --import-results exclude each other"},
    {{"--stats", "--window"},                false, false,  false,   "--stats and --window exclude each other"},
    {{"--terminal", "kitty", "--stats"},     false, false,  false,   "--terminal and --stats exclude each other"},
    {{"--import-results", "f", "--daily"},   false, false,  false,   "--import-results and --daily exclude each other"},
    {{"--seed", "1", "--stats"},             false, false,  false,   "--seed and --stats exclude each other"},
    {{"--stats=x"},                          false, false,  false,   "--stats takes no value"},
    {{"--import-results"},                   false, false,  false,   "--import-results needs a value, FILE"},
    {{"--seed"},                             false, false,  false,   "--seed needs a value, N"},
    {{"--seed", "-1"},                       false, false,  false,   "--seed: N must be a whole number"},
    {{"--seed", "7x"},                       false, false,  false,   "--seed: N must be a whole number"},
    {{"--seed", "18446744073709551616"},     false, false,  false,   "--seed: N must be a whole number"},
    {{"--terminal"},                         false, false,  false,   ""},
    {{"--terminal=text", "--seed", "1"},     false, false,  false,   ""},
    {{"--terminal=bogus"},                   false, false,  false,   "--terminal: WAY must be sixel, kitty or text, not 'bogus'"},
    {{"--terminal=Sixel"},                   false, false,  false,   "--terminal: WAY must be sixel, kitty or text, not 'Sixel'"},
    {{"--terminal="},                        false, false,  false,   "--terminal needs a value, WAY"},
    {{"--terminal", "sixel"},                false, false,  false,   ""},
    {{"--terminal", "sixels"},               false, false,  false,   "--terminal: WAY must be sixel, kitty or text, not 'sixels'"},
    {{"--terminal", "--window"},             false, false,  false,   "--terminal and --window exclude each other"},
    {{"--fullscreen", "--terminal=kitty"},   false, false,  false,   "--fullscreen and --terminal exclude each other"},
    {{"--terminal", "--terminal=text"},      false, false,  false,   "--terminal is given twice"},
};
// clang-format on

std::string shown(const std::vector<std::string>& arguments) {
  // Labels a failing row with its arguments in brackets, so that empty ones and spaces show:
  // "--window" and "" give "[--window][]". A row without arguments gives an empty label.
  std::string text;
  for (const std::string& argument : arguments) {
    // Appended piece by piece: GCC 12 at -O3 takes "[" + string for an overlapping copy.
    text += '[';
    // At most 20 characters of each argument, which keeps the row with the 100002-character
    // argument readable. A shorter argument is taken whole.
    text.append(argument, 0, 20);
    text += ']';
  }
  return text;
}

TEST(CommandLine, EveryCaseOfTheTable) {
  for (const Case& c : cases) {
    // The views borrow the characters of the row's strings and copy nothing. That holds here
    // because the table lives as long as the program.
    const std::vector<std::string_view> views(c.arguments.begin(), c.arguments.end());
    const CommandLine line = parse_command_line(views);
    SCOPED_TRACE(shown(c.arguments));
    // The flags are compared in rows with an error too, where all three are expected false:
    // "--window", "--bogus", "--help" must not leave windowed set by its first argument.
    EXPECT_EQ(line.show_help, c.help);
    EXPECT_EQ(line.show_version, c.version);
    EXPECT_EQ(line.windowed, c.windowed);
    // An empty expectation needs its own branch. Searching any text for "" succeeds at place 0, so
    // the search below would accept every error in a row that expects none.
    if (c.error.empty()) {
      EXPECT_EQ(line.error, "");
    } else {
      // A search and not a comparison, so a row may give just the telling part, such as "unknown
      // option '--xxxxxx" for the long argument, without fixing where the quotation is cut.
      EXPECT_NE(line.error.find(c.error), std::string::npos) << line.error;
    }
    // An error is one short line, whatever the argument was.
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
    // The long argument is what tests this bound; the one with a line break in it tests the check
    // above, since its error must show the break as \x0A.
    EXPECT_LT(line.error.size(), 120u);
  }
}

// A date's daily puzzles come out as that date starts: at the last second of 2026-12-25 the
// next date's are not out yet, at the first second of 2026-12-26 they are, and today's are.
TEST(CommandLine, ThePuzzlesOfALaterDateAreNotOutYet) {
  // Hides the table's Case inside this test; the two have nothing in common but the name.
  struct Case {
    std::int64_t now;
    const char* date;
    std::string error;  // how the error starts; empty: taken
  };
  // 1798243200 is 20813 * 86400, the first second of day 20813 counted from 1970-01-01, which is
  // 2026-12-26. One second less still belongs to 2026-12-25.
  const Case cases[] = {
      {1'798'243'199, "2026-12-25", ""},
      {1'798'243'199, "2026-12-26", "--daily: 2026-12-26 is after today, 2026-12-25"},
      {1'798'243'200, "2026-12-26", ""},
      {1'798'243'200, "2027-01-01", "--daily: 2027-01-01 is after today, 2026-12-26"},
  };
  for (const Case& c : cases) {
    // Static, so that the lambda below can read it without a capture and it still exists whenever
    // the clock is asked. It is set anew for each case, as a static's initialiser would run only
    // once.
    static std::int64_t now;
    now = c.now;
    clock_source = [] { return ClockReading{now, 0}; };
    const std::vector<std::string_view> arguments = {"--daily", c.date};
    const CommandLine line = parse_command_line(arguments);
    // Compares only as much of the error as the case gives. For an empty expectation the length is
    // npos, the whole error: with length 0 any error would shrink to "" and pass.
    EXPECT_EQ(line.error.substr(0, c.error.empty() ? std::string::npos : c.error.size()), c.error)
        << c.now << " " << c.date;
  }
  // The clock is global, so without this line later tests in the same process would go on reading
  // the last case's second. A failed EXPECT does not leave the test, so the line is still reached.
  clock_source = system_clock_reading;
}

TEST(CommandLine, PuzzleOptionsCarryTheirPuzzleAndSeed) {
  // Lets each check write its arguments as a brace list. The views point into literals or into
  // strings that outlive the call.
  const auto parse = [](std::vector<std::string_view> arguments) {
    return parse_command_line(arguments);
  };
  // Lower case is accepted on input; the formatted code below comes out in capitals.
  const CommandLine code = parse({"--puzzle", "x-zvebn63p9"});
  // An ASSERT, because the following lines dereference the puzzle and must not run without one.
  ASSERT_TRUE(code.puzzle);
  EXPECT_EQ(format_puzzle_code(*code.puzzle), "X-ZVEBN63P9");
  EXPECT_FALSE(code.daily);
  EXPECT_FALSE(code.seed);
  // A code pasted with white space around it, as one argument or after "=".
  for (const std::string_view pasted : {" X-ZVEBN63P9 ", "\tX-ZVEBN63P9\n", "X-ZVEBN63P9\r\n"}) {
    const CommandLine padded = parse({"--puzzle", pasted});
    // Stops before the dereference below and prints the parser's reason for refusing the pasted
    // code.
    ASSERT_TRUE(padded.puzzle) << padded.error;
    EXPECT_EQ(*padded.puzzle, *code.puzzle);
    const std::string joined = "--puzzle=" + std::string(pasted);
    // Compares the optionals themselves, so a refused argument is a plain mismatch: code.puzzle is
    // known to hold a value by now.
    EXPECT_EQ(parse({joined}).puzzle, code.puzzle);
  }
  EXPECT_TRUE(parse({"--daily"}).daily);
  EXPECT_EQ(parse({"--daily"}).daily_day, std::nullopt);         // today, at each game key
  EXPECT_EQ(parse({"--daily", "2026-12-20"}).daily_day, 20807);  // 1797724800 s / 86400
  // Day 0 is a real date and differs from no date: an empty daily_day would not equal 0.
  EXPECT_EQ(parse({"--daily=1970-01-01"}).daily_day, 0);
  EXPECT_TRUE(parse({"--stats"}).show_statistics);
  EXPECT_EQ(parse({"--import-results=a file"}).import_file, "a file");
  // The largest 64-bit value, 2^64 - 1. The table above has the next number, which must be refused
  // and not wrap round to 0.
  EXPECT_EQ(parse({"--seed=18446744073709551615"}).seed, 18446744073709551615u);
  // Seed 0 counts as given; an empty seed would not compare equal to it.
  EXPECT_EQ(parse({"--seed", "0"}).seed, 0u);
  EXPECT_FALSE(parse({}).terminal);
  // The value of "--terminal" may be left out. In the last row the next argument is an option, so
  // it is not taken for the value: the way stays Ask and "--seed" is read by itself.
  const std::pair<std::vector<std::string_view>, TerminalWay> ways[] = {
      {{"--terminal"}, TerminalWay::Ask},
      {{"--terminal=sixel"}, TerminalWay::Sixel},
      {{"--terminal=kitty"}, TerminalWay::Kitty},
      {{"--terminal=text"}, TerminalWay::Text},
      {{"--terminal", "text"}, TerminalWay::Text},
      {{"--terminal", "--seed", "1"}, TerminalWay::Ask},
  };
  // Every row has at least one argument, which back() needs.
  for (const auto& [arguments, way] : ways) {
    const CommandLine line = parse(arguments);
    EXPECT_TRUE(line.terminal) << arguments.back();
    EXPECT_EQ(line.terminal_way, way) << arguments.back();
  }
  EXPECT_FALSE(parse({"--terminal=bogus"}).terminal) << "a refused command line asks for nothing";
  // The puzzle is good and comes before the bad option, so this shows that an error also drops
  // what was already read.
  const CommandLine refused = parse({"--puzzle", "X-ZVEBN63P9", "--bogus"});
  EXPECT_FALSE(refused.puzzle) << "a refused command line asks for nothing";
}

TEST(CommandLine, HelpNamesEveryOptionAndVersionTheProjectVersion) {
  const std::string help = help_text();
  // With start position 0, rfind can match only at the very beginning, so this tests a prefix.
  EXPECT_EQ(help.rfind("Usage: kerval [OPTION]...\n", 0), 0u);
  // Goes through the program's option table, so an option added there without its line in the help
  // fails here with its name.
  for (const Option& option : options) {
    // The two spaces before and the one after make this match a whole name at its place in the
    // list, not the beginning of a longer name or a mention in the text.
    EXPECT_NE(help.find("  " + std::string(option.name) + " "), std::string::npos) << option.name;
    EXPECT_NE(help.find(std::string(option.help) + "\n"), std::string::npos) << option.name;
  }
  // The first line the version alone; then the copyright, the licence and the warranty, as
  // GNU's standards write them.
  const std::string version = version_text();
  // The three pieces are joined at compile time, so KERVAL_VERSION has to be a string literal. The
  // line break right after it is what proves that nothing else stands on the first line.
  EXPECT_EQ(version.rfind("kerval " KERVAL_VERSION "\nCopyright (C) ", 0), 0u) << version;
  EXPECT_NE(version.find("\nLicense GPLv2+: GNU GPL version 2 or later "
                         "<https://gnu.org/licenses/gpl.html>.\n"),
            std::string::npos);
  EXPECT_NE(version.find("\nThere is NO WARRANTY, to the extent permitted by law.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kerval
