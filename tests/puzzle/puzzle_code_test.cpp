// Puzzle codes and daily codes: what a typed code reads as, and what it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "puzzle/daily.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {
namespace {

using V = Variant;

// A spread of codes: the extreme seeds and random ones, in every game.
std::vector<PuzzleCode> sample_codes() {
  std::vector<PuzzleCode> codes;
  // The generator starts from a fixed number, so each run draws the same seeds and a failure can
  // be repeated.
  std::mt19937_64 stream(14);
  for (Variant variant : all_variants) {
    codes.push_back({variant, 0});
    codes.push_back({variant, puzzle_seed_limit - 1});
    // The remainder brings each drawn number into the range of seeds, 0 to puzzle_seed_limit - 1.
    for (int i = 0; i < 6; ++i) codes.push_back({variant, stream() % puzzle_seed_limit});
  }
  return codes;
}

// The values of the code's alphabet that a character stands for (-1: none), written out from
// Crockford's table: digits, letters without I L O U; I and L read 1, O reads 0, either case.
int crockford_value(char c) {
  const std::string alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  // Subtracting 32 turns an ASCII small letter into its capital, so 'i' becomes 'I' and reads 1
  // below.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (c == 'I' || c == 'L') return 1;
  if (c == 'O') return 0;
  const auto at = alphabet.find(c);
  // A character outside the alphabet, such as 'U' or '-', is not found and gives -1.
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

// Fixed pairs catch a change made alike in the writer and the reader, which a round trip would not
// notice. A seed fills eight characters of five bits each, the highest bits first: 0x123456789A
// splits into 2, 8, 26, 5, 12, 30, 4 and 26, which the alphabet writes as 28T5CY4T.
TEST(PuzzleCodeTest, CodesAreWrittenInCrockfordsBase32WithTheCheckCharacterLast) {
  // Worked by hand from the alphabet and the check over GF(32) modulo x^5 + x^2 + 1.
  struct Case {
    PuzzleCode code;
    const char* text;
  };
  const Case cases[] = {
      {{V::Chess, 0}, "C-000000009"},
      {{V::Makruk, 1}, "M-00000001S"},
      {{V::Xiangqi, puzzle_seed_limit - 1}, "X-ZZZZZZZZC"},
      {{V::Shogi, 0x123456789A}, "S-28T5CY4TS"},
      {{V::Xiangqi, 7}, "X-000000071"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_puzzle_code(c.code), c.text);
    const CodeReading reading = read_puzzle_code(c.text);
    // The assertion ends the test when no code was read, so the next line does not dereference an
    // empty optional.
    ASSERT_TRUE(reading.code) << c.text << ": " << reading.error;
    EXPECT_EQ(*reading.code, c.code) << c.text;
  }
}

TEST(PuzzleCodeTest, EveryCodeReadsBackToItsGameAndSeedInEitherCaseWithOrWithoutTheHyphen) {
  for (const PuzzleCode& code : sample_codes()) {
    const std::string text = format_puzzle_code(code);
    ASSERT_LE(text.size(), 12u);
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The hyphen is at index 1, so the game letter is joined to the rest from index 2:
    // "C-000000009" becomes "C000000009".
    const std::string without_hyphen = text.substr(0, 1) + text.substr(2);
    for (const std::string& typed : {text, lower, without_hyphen}) {
      const CodeReading reading = read_puzzle_code(typed);
      ASSERT_TRUE(reading.code) << typed << ": " << reading.error;
      EXPECT_EQ(*reading.code, code) << typed;
      // However it was typed, a code is written back in one form, with capitals and the hyphen.
      EXPECT_EQ(format_puzzle_code(*reading.code), text);
    }
  }
}

// Every other byte at every place of the code: a character that stands for the same value (the
// other case, I or L for 1, O for 0) reads as the same puzzle, any other is refused.
TEST(PuzzleCodeTest, EveryOneCharacterTypoIsRefused) {
  long refused = 0;
  for (const PuzzleCode& code : sample_codes()) {
    const std::string text = format_puzzle_code(code);
    for (std::size_t place = 0; place < text.size(); ++place) {
      // The counter is an int because a char could not reach 256, and the loop would not end.
      for (int byte = 1; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (c == text[place]) continue;
        std::string typo = text;
        typo[place] = c;
        const CodeReading reading = read_puzzle_code(typo);
        // Only a change between characters of equal value may still be read, such as 'o' for '0'
        // or 'c' for 'C'. The hyphen has no such twin, so each other byte in its place must be
        // refused.
        const bool same_value = place != 1 && crockford_value(c) != -1 &&
                                crockford_value(c) == crockford_value(text[place]);
        if (same_value) {
          ASSERT_TRUE(reading.code) << typo;
          EXPECT_EQ(*reading.code, code) << typo;
        } else {
          // The message may dereference the optional because gtest evaluates it only when the
          // assertion fails, that is when a code was read.
          ASSERT_FALSE(reading.code) << typo << " read as " << format_puzzle_code(*reading.code);
          EXPECT_FALSE(reading.error.empty());
          ++refused;
        }
      }
    }
  }
  // Shows that the refusing branch was reached, so the test cannot pass by checking aliases alone.
  EXPECT_GT(refused, 0);
}

TEST(PuzzleCodeTest, WhiteSpaceAroundACodeIsLeftOut) {
  for (const PuzzleCode& code : sample_codes()) {
    const std::string text = format_puzzle_code(code);
    // The samples put spaces, tabs, line feeds, carriage returns, a vertical tab and a form feed
    // at one end or both; the last one also leaves out the hyphen.
    for (const std::string& pasted : {" " + text + " ", "\t" + text + "\n", "\r\n" + text + "\r\n",
                                      text + "\v\f", "  " + text.substr(0, 1) + text.substr(2)}) {
      const CodeReading reading = read_puzzle_code(pasted);
      ASSERT_TRUE(reading.code) << "'" << pasted << "': " << reading.error;
      EXPECT_EQ(*reading.code, code);
    }
  }
}

TEST(PuzzleCodeTest, EverySwapOfTwoNeighbouringCharactersIsRefused) {
  for (const PuzzleCode& code : sample_codes()) {
    const std::string text = format_puzzle_code(code);
    const std::string without_hyphen = text.substr(0, 1) + text.substr(2);
    for (const std::string& typed : {text, without_hyphen}) {
      for (std::size_t place = 0; place + 1 < typed.size(); ++place) {
        // Swapping two equal characters gives back the same valid text, so there is nothing to
        // refuse.
        if (typed[place] == typed[place + 1]) continue;
        std::string swapped = typed;
        // In the text with a hyphen the first two swaps move the hyphen itself: "C-000000009"
        // becomes "-C000000009", then "C0-00000009".
        std::swap(swapped[place], swapped[place + 1]);
        const CodeReading reading = read_puzzle_code(swapped);
        ASSERT_FALSE(reading.code) << swapped << " read as " << format_puzzle_code(*reading.code);
      }
    }
  }
}

// Places in the messages count from 1 and include the hyphen, so the 'U' of "C-0000U0009" is at
// place 7. The last two cases each change one character of the valid "C-000000009", the check
// character and then the game letter, which shows that the check covers the letter too.
TEST(PuzzleCodeTest, BadCodesGetASentenceThatNamesWhatIsWrong) {
  struct Case {
    std::string typed;
    const char* says;
  };
  const Case cases[] = {
      {"", "is empty"},
      {" \t\n", "is empty"},
      {"X-3K7QH2M1ABC", "too long"},
      {std::string(1000, 'X'), "too long"},
      {"Q-000000009", "starts with 'Q', not C, M, X or S"},
      {"3-000000009", "starts with '3'"},
      {"-C000000009", "starts with '-'"},
      {"\x1b[2J", "starts with the byte 0x1B"},
      {"C-0000U0009", "has 'U' at place 7"},
      {"C-0000 0009", "has a space at place 7"},
      {"C-0000000\xC3\xA9", "has the byte 0xC3 at place 10"},
      {"C0-00000009", "has '-' at place 3"},
      {"C-00000009", "has 8 characters after the game letter, not 9"},
      {"C", "has 0 characters after the game letter"},
      {"C-000000008", "check character does not match"},
      {"M-000000009", "check character does not match"},
  };
  for (const Case& c : cases) {
    const CodeReading reading = read_puzzle_code(c.typed);
    EXPECT_FALSE(reading.code) << c.typed;
    EXPECT_NE(reading.error.find(c.says), std::string::npos)
        << "'" << c.typed << "' gave: " << reading.error;
    // Typed control bytes and bytes above 127 must be named in the message, not echoed. The test
    // fails for high bytes whether char is signed or not: 0xC3 is -61 or 195, and both lie outside
    // the range.
    for (char ch : reading.error) EXPECT_TRUE(ch >= ' ' && ch < 127) << "unprintable in message";
  }
}

std::int64_t day_of(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
}

std::time_t seconds_of(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  // day_of returns a 64-bit number, so the product does not overflow an int for dates after 2038.
  // Days have 86400 seconds each, as in Unix time, without leap seconds.
  return static_cast<std::time_t>(day_of(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                                  second);
}

TEST(DailyPuzzleTest, TheUtcDayStartsAtMidnightAndCountsFrom1970) {
  // Seconds since the epoch of published moments: the leap day of 2024 and the year change.
  EXPECT_EQ(utc_day(1709164800), day_of(2024, 2, 29));   // 2024-02-29 00:00:00 UTC
  EXPECT_EQ(utc_day(1709251199), day_of(2024, 2, 29));   // 2024-02-29 23:59:59 UTC
  EXPECT_EQ(utc_day(1798761599), day_of(2026, 12, 31));  // 2026-12-31 23:59:59 UTC
  EXPECT_EQ(utc_day(1798761600), day_of(2027, 1, 1));    // 2027-01-01 00:00:00 UTC
  EXPECT_EQ(utc_day(0), 0);
  // The division has to round down: plain integer division of -1 by 86400 gives 0, which would put
  // the last second of 1969 on the first day of 1970.
  EXPECT_EQ(utc_day(-1), -1);
  // A literal number pins the helper itself: 57 years of 365 days and 14 leap days make 20805 + 14
  // = 20819.
  EXPECT_EQ(day_of(2027, 1, 1), 20819);
}

// The daily codes are fixed for ever: people compare them across versions and machines.
TEST(DailyPuzzleTest, EachDateAndGameHasItsFixedCode) {
  struct Case {
    int year;
    unsigned month, day;
    std::array<const char*, 4> codes;  // Chess, Makruk, Xiangqi, Shogi
  };
  const Case cases[] = {
      {2024, 2, 29, {"C-6VS7YCPMH", "M-D532N1H3D", "X-MWGPJC99X", "S-83N6D7ADT"}},
      {2026, 12, 31, {"C-23PQ68G28", "M-4NVQEG4CG", "X-W6CY66STY", "S-3YQ7VJ74V"}},
      {2027, 1, 1, {"C-P14VE3HDT", "M-X149WQ0M8", "X-WQEXJ29EK", "S-ZWYR5CTW1"}},
      {2028, 2, 29, {"C-VNV006Z3B", "M-03X90BQ10", "X-2S31V66EH", "S-FMQA6T87V"}},
      {1970, 1, 1, {"C-000000009", "M-GEJQN8YVE", "X-SVQXP2MYH", "S-S7Z6G793Y"}},
  };
  for (const Case& c : cases) {
    for (Variant variant : all_variants) {
      const PuzzleCode code = daily_puzzle(day_of(c.year, c.month, c.day), variant);
      EXPECT_EQ(code.variant, variant);
      // The enum's number is the index into the row, so the codes of a row must stay in the order
      // of Variant.
      EXPECT_EQ(format_puzzle_code(code), c.codes[static_cast<int>(variant)])
          << c.year << "-" << c.month << "-" << c.day;
      // The same code at every second of that day.
      EXPECT_EQ(daily_puzzle(utc_day(seconds_of(c.year, c.month, c.day, 23, 59, 59)), variant),
                code);
    }
  }
}

TEST(DailyPuzzleTest, NoTwoDaysOrGamesOfACenturyShareASeed) {
  std::vector<std::uint64_t> seeds;
  // The end date is left out, which makes 36525 days and, with four games, 146100 seeds.
  for (std::int64_t day = day_of(2000, 1, 1); day < day_of(2100, 1, 1); ++day)
    for (Variant variant : all_variants) seeds.push_back(daily_puzzle(day, variant).seed);
  // Sorting brings equal seeds next to each other for adjacent_find and puts the largest last, so
  // a single comparison with the limit bounds them all.
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end());
  EXPECT_LT(seeds.back(), puzzle_seed_limit);
}

}  // namespace
}  // namespace kerval
