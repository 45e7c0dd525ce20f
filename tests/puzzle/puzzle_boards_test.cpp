// Puzzle codes and daily puzzles with the boards they open, the same in every version.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board.hpp"
#include "platform/random.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/generate.hpp"
#include "puzzle/puzzle_code.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

// The pieces of a puzzle in figure order, each as its column letter from "a" and its grid row
// from 1, such as "e6 b4 h7 g3 d1".
std::string board_of(Variant variant) {
  std::string text;
  for (const Figure& figure : roster(variant)) {
    const Square square = hidden_placement[figure.slot];
    if (!text.empty()) text += ' ';
    text += static_cast<char>('a' + square.column - 1);
    text += std::to_string(square.row);
  }
  return text;
}

// The board a code opens: the source seeded from the code's seed, then one generation.
std::string board_of(PuzzleCode code) {
  seed_random(code.seed);
  generate_puzzle(code.variant);
  return board_of(code.variant);
}

class PuzzleBoardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    build_square_numbers();
    scripted_random_unit = nullptr;
  }
};

// Recorded from the program as it was released; the seeds are the ends of the range and a few
// in between.
// clang-format off
const struct { const char* code; const char* board; } code_boards[] = {
    {"C-000000009", "e6 b4 h7 g3 d1"}, {"C-00000001B", "f5 h2 d8 a1 b4"},
    {"C-000000077", "f3 b2 g6 c5 d8"}, {"C-28T5CY4TR", "f2 g5 h8 c4 d7"},
    {"C-ZZZZZZZZA", "a3 d5 f2 b8 h6"}, {"C-03FAVFQFD", "g4 h7 d8 b5 a2"},
    {"M-00000000V", "e6 c2 h1 a7"},    {"M-00000001S", "f5 d8 a6 h1"},
    {"M-00000007N", "f3 c5 b1 h6"},    {"M-28T5CY4TA", "f2 a5 h8 c1"},
    {"M-ZZZZZZZZR", "a3 d5 h7 b8"},    {"M-03FAVFQFZ", "g4 d8 a2 h7"},
    {"X-00000000F", "f10 e2 c6 a9 b1"}, {"X-00000001D", "d3 e9 a8 g5 h10"},
    {"X-000000071", "f2 e9 g6 a8 c4"},  {"X-28T5CY4TY", "f2 e9 c1 i10 a4"},
    {"X-ZZZZZZZZC", "f2 d8 g10 h5 b4"}, {"X-03FAVFQFB", "f9 d1 a3 c8 h6"},
    {"S-000000008", "f7 d4 i6 a5 h3"}, {"S-00000001A", "g5 c7 i8 f1 b3"},
    {"S-000000076", "g3 b2 h7 c6 e9"}, {"S-28T5CY4TS", "f2 b1 g7 c6 i4"},
    {"S-ZZZZZZZZB", "a4 g3 e9 i7 d5"}, {"S-03FAVFQFC", "g4 a6 h8 e9 c2"},
};
// clang-format on

TEST_F(PuzzleBoardsTest, EveryCodeOpensItsRecordedBoard) {
  for (const auto& [text, board] : code_boards) {
    const CodeReading reading = read_puzzle_code(text);
    ASSERT_TRUE(reading.code) << text << ": " << reading.error;
    EXPECT_EQ(board_of(*reading.code), board) << text;
  }
}

// Days since 1970-01-01: the first day, 2024-01-01 and 2026-12-25.
// clang-format off
const struct { std::int64_t day; Variant variant; const char* code; const char* board; } daily_boards[] = {
    {0,     Variant::Chess,   "C-000000009", "e6 b4 h7 g3 d1"},
    {0,     Variant::Makruk,  "M-GEJQN8YVE", "c3 a7 f5 h2"},
    {0,     Variant::Xiangqi, "X-SVQXP2MYH", "f1 e9 g6 i10 d4"},
    {0,     Variant::Shogi,   "S-S7Z6G793Y", "h3 b8 i7 d5 a4"},
    {19723, Variant::Chess,   "C-D4F963NNF", "d4 a3 g5 e8 b7"},
    {19723, Variant::Makruk,  "M-EAPE7Z300", "e1 g4 a2 c5"},
    {19723, Variant::Xiangqi, "X-8RH8AB2H4", "d3 f8 g1 c6 b10"},
    {19723, Variant::Shogi,   "S-GN55KXBNM", "i9 b4 g6 f2 c8"},
    {20812, Variant::Chess,   "C-5S3GKGFET", "f5 a7 c3 h2 d8"},
    {20812, Variant::Makruk,  "M-C2V4A6B8W", "a6 g4 e7 h8"},
    {20812, Variant::Xiangqi, "X-602AB86FT", "d1 f10 g5 i2 c4"},
    {20812, Variant::Shogi,   "S-QNYPCA7XR", "i3 f7 a1 e2 c6"},
};
// clang-format on

TEST_F(PuzzleBoardsTest, EveryDailyPuzzleKeepsItsCodeAndBoard) {
  for (const auto& [day, variant, code, board] : daily_boards) {
    const PuzzleCode daily = daily_puzzle(day, variant);
    EXPECT_EQ(format_puzzle_code(daily), code) << "day " << day;
    EXPECT_EQ(board_of(daily), board) << "day " << day << ", " << code;
  }
}

}  // namespace
}  // namespace kerval
