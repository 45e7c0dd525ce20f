// Puzzle codes in the running program: the code a puzzle shows opens that puzzle, the daily
// and the seeded runs give the puzzles they promise, and the title names the puzzle on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/board_drawing.hpp"
#include "frontend/command_line.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/game.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/puzzle_choice.hpp"
#include "plain_generation.hpp"
#include "platform/clock.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "platform/random.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/puzzle_games.hpp"
#include "results/dates.hpp"

namespace kerval {
namespace {

// Codes and the counts their puzzles must show, grid row 1 (the top row) first, computed once
// by the plain generation of the tests on the plain random source seeded with the code's seed.
// A code is passed from one player to another: its board must never change.
struct CodeCase {
  const char* code;
  std::vector<std::string> counts;
};

// clang-format off
const CodeCase code_cases[] = {
    {"C-3MP3PJJSQ", {"02010010", "01010100", "13102111", "01120111", "11120101", "10132322", "11210110", "01020010"}},
    {"C-000000077", {"12110000", "10222221", "12131010", "11023110", "01011101", "11011100", "02020111", "12102112"}},
    {"M-NF6YY093T", {"01120000", "01021010", "02120000", "00111010", "00010000", "00110000", "12101111", "00010000"}},
    {"M-00000001S", {"11111110", "00000001", "00000001", "01001111", "00101011", "00001111", "00201001", "01000001"}},
    {"X-0000001VR", {"011121111", "100101000", "100010000", "201000000", "100100000", "100000100", "100100000", "201000000", "100010000", "100000100"}},
    {"X-ZVEBN63P9", {"000010010", "000001010", "000000010", "000000010", "000000020", "000000110", "000000010", "100111110", "000000020", "111212101"}},
    {"S-APN5BAJNM", {"021110101", "112010102", "002210111", "111221310", "000010101", "000011201", "000101221", "112111023", "010001112"}},
    {"S-000001ZA7", {"122000000", "021111100", "121020100", "113012100", "102211212", "112010000", "011001101", "011001100", "120121121"}},
};
// clang-format on

std::vector<std::string> count_rows(Variant variant) {
  const CountGrid& grid = count_grid(variant);
  std::vector<std::string> rows;
  for (int row = 1; row <= grid.rows; ++row) {
    std::string line;
    for (int column = 1; column <= grid.columns; ++column)
      line += static_cast<char>('0' + grid.at(column, row));
    rows.push_back(line);
  }
  return rows;
}

// The placement the plain procedure draws from a seed.
HiddenPlacement plain_placement(PuzzleCode code) {
  auto source = seeded_random_state(code.seed);
  HiddenPlacement placement = hidden_placement;
  long attempts = 0;
  plain::generate_puzzle(
      code.variant, [&] { return unit_of_bits(next_random_bits(source)); }, placement, attempts);
  return placement;
}

PuzzleCode read(const std::string& text) {
  const CodeReading reading = read_puzzle_code(text);
  EXPECT_TRUE(reading.code) << text << ": " << reading.error;
  return reading.code.value_or(PuzzleCode{});
}

class PuzzleCodePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_program(); }

  // Runs the program with these keys; at every wait with no key left, `at_wait` looks at the
  // program, and the run stops at the wait after the last key.
  template <class AtWait>
  void run(std::vector<std::string> keys, AtWait at_wait) {
    headless_feeder = [&, next = std::size_t{0}]() mutable {
      at_wait();
      if (next < keys.size()) headless_script.push_back(keys[next++]);
    };
    EXPECT_THROW(run_program(), ScriptExhausted);
    headless_feeder = nullptr;
  }
  void run(std::vector<std::string> keys) {
    run(std::move(keys), [] {});
  }
};

TEST_F(PuzzleCodePlayTest, ACodeOpensItsPuzzleWithTheCountsItMustGiveAndTellsItsCode) {
  for (const CodeCase& c : code_cases) {
    SCOPED_TRACE(c.code);
    const PuzzleCode code = read(c.code);
    start_fresh_program();
    opening_puzzle = code;
    run({});
    EXPECT_EQ(count_rows(code.variant), c.counts);
    const HiddenPlacement plain = plain_placement(code);
    for (const Figure& figure : roster(code.variant))
      EXPECT_EQ(hidden_placement[figure.slot], plain[figure.slot]) << figure.piece;
    EXPECT_EQ(headless_puzzle_codes, std::vector<std::string>{c.code});
    EXPECT_EQ(headless_window_title, std::string("Kerval generator \u2014 ") + c.code);
    const auto opened = screen;

    // The same screen, pixel for pixel, as the menu and that game's key with the random source
    // set from the seed at the key; and as the code typed in lower case.
    start_fresh_program();
    draw_menu();
    seed_random(code.seed);
    clear_screen();
    draw_board(code.variant);
    EXPECT_THROW(play_puzzle(code.variant), ScriptExhausted);
    EXPECT_EQ(screen, opened);
    std::string lower = c.code;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    start_fresh_program();
    opening_puzzle = read(lower);
    run({});
    EXPECT_EQ(screen, opened) << lower;
  }
}

// The daily codes published for fixed dates (the daily puzzle's test holds each date's code):
// each opens the puzzle that the plain procedure draws from the code's seed, so a code that
// was passed on before a change of the program still gives its board.
TEST_F(PuzzleCodePlayTest, ThePublishedDailyCodesOpenThePuzzlesOfTheirSeeds) {
  const char* daily_codes[] = {"C-6VS7YCPMH", "M-D532N1H3D", "X-MWGPJC99X", "S-83N6D7ADT",
                               "C-23PQ68G28", "M-4NVQEG4CG", "X-W6CY66STY", "S-3YQ7VJ74V",
                               "C-P14VE3HDT", "M-X149WQ0M8", "X-WQEXJ29EK", "S-ZWYR5CTW1",
                               "C-VNV006Z3B", "M-03X90BQ10", "X-2S31V66EH", "S-FMQA6T87V",
                               "C-000000009", "M-GEJQN8YVE", "X-SVQXP2MYH", "S-S7Z6G793Y"};
  for (const char* text : daily_codes) {
    SCOPED_TRACE(text);
    start_fresh_program();
    opening_puzzle = read(text);
    const PuzzleCode code = *opening_puzzle;
    run({});
    EXPECT_EQ(headless_puzzle_codes, std::vector<std::string>{text});
    const HiddenPlacement plain = plain_placement(code);
    for (const Figure& figure : roster(code.variant))
      EXPECT_EQ(hidden_placement[figure.slot], plain[figure.slot]) << figure.piece;
  }
}

TEST_F(PuzzleCodePlayTest, AfterTheOpeningPuzzleTheMenuComesBackAndKeysPlayAsUsual) {
  opening_puzzle = read(code_cases[0].code);
  std::vector<std::string> titles;
  std::vector<std::string> title_boxes;
  run({"\x1b", "2"}, [&] {
    titles.push_back(headless_window_title);
    title_boxes.emplace_back(shadow_row(24).substr(6, 20));
  });
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[1], "Kerval generator");
  EXPECT_EQ(title_boxes[1], "\xBA Kerval generator \xBA") << "the menu came back";
  ASSERT_EQ(headless_puzzle_codes.size(), 3u);
  EXPECT_EQ(headless_puzzle_codes[0], code_cases[0].code);
  EXPECT_EQ(headless_puzzle_codes[1], "");
  EXPECT_EQ(headless_puzzle_codes[2][0], 'M');
  EXPECT_EQ(headless_window_title, "Kerval generator \u2014 " + headless_puzzle_codes[2]);
}

// The ordinary run: each puzzle drawn from the clock's stream is the plain procedure's puzzle
// of the seed its code names, and its game is the key's.
TEST_F(PuzzleCodePlayTest, EveryClockSeededPuzzleIsThePuzzleOfTheCodeItTells) {
  const std::vector<std::string> keys = {"1", "\x1b", "2", "\x1b", "3", "\x1b", "4", "\x1b", "3"};
  std::vector<std::pair<std::string, HiddenPlacement>> seen;
  run(keys, [&] {
    if (!headless_puzzle_codes.empty() && !headless_puzzle_codes.back().empty())
      seen.emplace_back(headless_puzzle_codes.back(), hidden_placement);
  });
  ASSERT_EQ(seen.size(), 5u);
  const Variant games[] = {Variant::Chess, Variant::Makruk, Variant::Xiangqi, Variant::Shogi,
                           Variant::Xiangqi};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].first);
    const PuzzleCode code = read(seen[i].first);
    EXPECT_EQ(code.variant, games[i]);
    const HiddenPlacement plain = plain_placement(code);
    for (const Figure& figure : roster(code.variant))
      EXPECT_EQ(seen[i].second[figure.slot], plain[figure.slot]) << figure.piece;
  }
}

TEST_F(PuzzleCodePlayTest, TheDailyPuzzleOfAGameDoesNotDependOnWhatWasPlayedBefore) {
  const auto christmas_noon = [] { return ClockReading{1'798'200'000, 0}; };
  const std::int64_t before = 20812;  // 2026-12-25
  clock_source = christmas_noon;
  puzzle_seeds = PuzzleSeeds::Daily;
  run({"1", "\x1b", "2", "\x1b", "1", "\x1b", "3"});
  const std::vector<std::string> after_others = headless_puzzle_codes;
  start_fresh_program();
  clock_source = christmas_noon;
  puzzle_seeds = PuzzleSeeds::Daily;
  run({"3"});
  const std::vector<std::string> at_once = headless_puzzle_codes;

  ASSERT_EQ(after_others.size(), 7u);
  EXPECT_EQ(after_others[0], format_puzzle_code(daily_puzzle(before, Variant::Chess)));
  EXPECT_EQ(after_others[2], format_puzzle_code(daily_puzzle(before, Variant::Makruk)));
  EXPECT_EQ(after_others[4], after_others[0]) << "Chess again";
  EXPECT_EQ(after_others[6], format_puzzle_code(daily_puzzle(before, Variant::Xiangqi)));
  EXPECT_EQ(at_once, std::vector<std::string>{after_others[6]});
  EXPECT_EQ(headless_window_title,
            "Kerval generator: daily " + format_date(before) + " \u2014 " + at_once[0]);
}

TEST_F(PuzzleCodePlayTest, ASeededRunGivesTheSamePuzzlesForTheSameKeys) {
  const std::vector<std::string> keys = {"1", "\x1b", "3", "\x1b", "1", "\x1b", "4"};
  seed_run(7);
  run(keys);
  const std::vector<std::string> first = headless_puzzle_codes;
  const auto first_screen = screen;
  start_fresh_program();
  seed_run(7);
  run(keys);
  EXPECT_EQ(headless_puzzle_codes, first);
  EXPECT_EQ(screen, first_screen);
  ASSERT_EQ(first.size(), 7u);
  EXPECT_NE(first[0], first[4]) << "each puzzle of the run has its own seed";
  start_fresh_program();
  seed_run(8);
  run(keys);
  EXPECT_NE(headless_puzzle_codes, first);
}

// "--seed N" on the command line, as main applies it: the run's puzzles come from N and not
// from the clock. The run's stream is the generator seeded with N, and each game key takes
// the top 40 bits (the eight characters of a code) of its next output as the puzzle's seed.
TEST_F(PuzzleCodePlayTest, TheCommandLineSeedGivesThePuzzlesOfItsRun) {
  for (const char* number : {"7", "18446744073709551615"}) {
    SCOPED_TRACE(number);
    start_fresh_program();
    const std::string_view arguments[] = {"--seed", number};
    const CommandLine line = parse_command_line(arguments);
    ASSERT_EQ(line.error, "");
    start_as_asked(line);
    run({"1", "\x1b", "4", "\x1b", "1"});
    auto stream = seeded_random_state(std::stoull(number));
    const auto code = [&](Variant variant) {
      return format_puzzle_code({variant, next_random_bits(stream) >> 24});
    };
    const std::string chess = code(Variant::Chess);
    const std::string shogi = code(Variant::Shogi);
    const std::string chess_again = code(Variant::Chess);
    EXPECT_EQ(headless_puzzle_codes, (std::vector<std::string>{chess, "", shogi, "", chess_again}));
  }
}

}  // namespace
}  // namespace kerval
