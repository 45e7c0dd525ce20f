// Display widths, with Unicode's East Asian Width and general categories as the oracle.
#include "platform/text_width.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerval {
namespace {

TEST(TextWidthTest, TextsOfTheProgramsLanguages) {
  struct Case {
    std::string text;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"Longest", 7},
      {"\u0420\u0435\u0448\u0435\u043d\u043e", 6},  // Cyrillic: narrow
      {"r\u00e9solu", 6},                           // precomposed é
      {"re\u0301solu", 6},                          // e and a combining acute
      {"\u65e5\u672c\u8a9e", 6},                    // CJK ideographs: W
      {"\u3057\u3087\u3046\u304e", 8},              // hiragana: W
      {"\u30b7\u30e7\u30a6\u30ae", 8},              // katakana: W
      {"\u30ac", 2},
      {"\u30ab\u3099", 2},                                // ga, and ka with a voicing mark
      {"\uff76\uff9e", 2},                                // halfwidth katakana: H
      {"\uff21\uff22", 4},                                // fullwidth Latin: F
      {"\u3000", 2},                                      // ideographic space: F
      {"\uac00\ud7a3", 4},                                // Hangul syllables: W
      {"\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22", 7},  // Thai, no marks
      {"\u0e17\u0e35\u0e48", 1},                          // tho thahan, sara ii, mai ek (Mn)
      {"\u0e2a\u0e33", 2},                                // sara am is a letter (Lo)
      {"\u0e01\u0e34\u0e19", 2},                          // ko kai, sara i (Mn), no nu
      {"\u0e40\u0e21\u0e47\u0e14", 3},                    // maitaikhu (Mn) between
      {"a\u200bb", 2},
      {"a\u200db", 2},
      {"\ufeffa", 1},       // zero width space, joiner, BOM
      {"\U00020000", 2},    // CJK extension B: W
      {"\u2550\u2557", 2},  // box drawing: narrow here
      {"\xff"
       "a"
       "\xc3",
       3},  // stray bytes count one each
      {"\xe6\x97"
       "a",
       3},  // a cut CJK character: its bytes, then a letter
  };
  for (const Case& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(TextWidthTest, RangeEdges) {
  struct Case {
    std::uint32_t point;
    int width;
  };
  const std::vector<Case> cases = {
      {0x0041, 1},  {0x0009, 0}, {0x007F, 0}, {0x00A0, 1}, {0x02FF, 1}, {0x0300, 0},  {0x036F, 0},
      {0x0370, 1},  {0x0E30, 1}, {0x0E31, 0}, {0x0E33, 1}, {0x0E34, 0}, {0x0E3A, 0},  {0x0E3F, 1},
      {0x0E46, 1},  {0x0E47, 0}, {0x0E4E, 0}, {0x0E4F, 1}, {0x10FF, 1}, {0x1100, 2},  {0x115F, 2},
      {0x1160, 0},  {0x2E7F, 1}, {0x2E80, 2}, {0x303E, 2}, {0x303F, 1}, {0x3040, 1},  {0x3041, 2},
      {0x4DBF, 2},  {0x4DC0, 1}, {0x4E00, 2}, {0x9FFF, 2}, {0xA000, 2}, {0xD7A3, 2},  {0xD7A4, 1},
      {0xFF00, 2},  {0xFF60, 2}, {0xFF61, 1}, {0xFFE6, 2}, {0xFFE7, 1}, {0x1FFFF, 1}, {0x3FFFD, 2},
      {0x3FFFE, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(character_width(c.point), c.width) << std::hex << c.point;
}

TEST(TextWidthTest, PaddingByColumnsNotBytes) {
  EXPECT_EQ(padded_to_width("\u5c06\u68cb", 6, false), "\u5c06\u68cb  ");
  EXPECT_EQ(padded_to_width("\u0e17\u0e35\u0e48", 3, true), "  \u0e17\u0e35\u0e48");
  EXPECT_EQ(padded_to_width("Total", 3, true), "Total");
}

}  // namespace
}  // namespace kerval
