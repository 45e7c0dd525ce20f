// The small and large glyphs: pixel counts, extents, colours, the pen, the named shapes.
#include <string>

#include "draw/glyphs.hpp"
#include "draw_fixture.hpp"

namespace kerval {
namespace {

class GlyphTest : public DrawTest {};

// Distinct pixels each glyph sets, small and large, and the FNV-1a hash of each mask (see
// mask_hash). The hashes were read from docs/icons-and-glyphs.png by a reader of its own, and
// the masks behind them held against the stroke tables by hand, so a stroke moved by one
// pixel shows even where the count stays.
struct GlyphCase {
  char character;
  int small_pixels;
  int large_pixels;
  std::uint64_t small_hash;
  std::uint64_t large_hash;
};

// clang-format off
constexpr GlyphCase glyph_cases[] = {
    {'0', 60, 560, 0xf1da264425e4f329, 0xd6cac2a52ddd929f},
    {'1', 44, 355, 0x6d5f9b0b782b1405, 0xd62119a16190f0c4},
    {'2', 68, 585, 0x7b14a6af77e7e8c1, 0xd05463b1c4ed6614},
    {'3', 52, 513, 0x16c0643336b4ff3d, 0x748c7932551f6a5c},
    {'4', 44, 375, 0x81c72710b94df119, 0xcc1b8465273efa12},
    {'5', 68, 585, 0x486caee49f7e88c1, 0x21bcf90e46f6ea94},
    {'6', 72, 630, 0x75d07e7092f4419d, 0x170499d6d93fa005},
    {'7', 44, 277, 0xc5b7580f18cf5f09, 0x3f8632dc9b24c858},
    {'8', 68, 671, 0x877474b233535601, 0x17c5b4365be92bf4},
    {'9', 72, 630, 0xa8ff46d92a34231d, 0x1d6551a2d9230ce1},
    {'A', 62, 560, 0x98dd671c71808f57, 0x25c7dea339e9b913},
    {'B', 72, 673, 0xd4c9c1ebe206f269, 0x4d04cac073c7835a},
    {'C', 50, 445, 0xe71a38bd3b7bca15, 0xe28774395fabdf4c},
    {'D', 62, 560, 0x9fb0f119a1517f21, 0x3a61caaf8c5edfa3},
    {'E', 60, 515, 0xe63a1db39a961e29, 0xa543b66bf142a4d2},
    {'F', 44, 375, 0x0e3a91f9c6f9f879, 0x48196201fe51e49e},
    {'G', 66, 575, 0xbb9cf72c66982ec1, 0xcb3cdb48e0a967b2},
    {'H', 52, 445, 0x528f566b9ea5e851, 0x7cbe46545732cf30},
    {'I', 36, 390, 0xf2f69af514ffb4e1, 0x9d857fe19b1e33a5},
};
// clang-format on

// One size of the font: how to draw it, the colour setting it must use, where it may draw.
struct GlyphSize {
  const char* name;
  void (*draw)(char);
  bool small;
  int low_x, high_x, low_y, high_y;
};

constexpr GlyphSize small_size = {"small", draw_small_glyph, true, 1, 10, 1, 10};
constexpr GlyphSize large_size = {"large", draw_large_glyph, false, 4, 36, 4, 36};

constexpr int pen_at_x = 200;
constexpr int pen_at_y = 150;

// Draws one glyph over the untouched colour with the small and large ink told apart, and
// checks everything the font promises about a single glyph.
void check_glyph(const GlyphSize& size, const GlyphCase& glyph) {
  SCOPED_TRACE(std::string(size.name) + " '" + glyph.character + "'");
  label_colour = 12;
  entry_colour = 10;
  const int ink = size.small ? 12 : 10;
  const int expected = size.small ? glyph.small_pixels : glyph.large_pixels;
  const int low_y = (!size.small && glyph.character == 'I') ? 3 : size.low_y;

  screen.fill(untouched);
  pen_x = pen_at_x;
  pen_y = pen_at_y;
  size.draw(glyph.character);
  EXPECT_EQ(pen_x, pen_at_x);
  EXPECT_EQ(pen_y, pen_at_y);
  EXPECT_EQ(label_colour, 12);
  EXPECT_EQ(entry_colour, 10);

  EXPECT_EQ(inked_within(ink, pen_at_x + size.low_x, pen_at_y + low_y, pen_at_x + size.high_x,
                         pen_at_y + size.high_y),
            expected);
  EXPECT_EQ(mask_hash(pen_at_x, pen_at_y, size.small ? 12 : 41, ink),
            size.small ? glyph.small_hash : glyph.large_hash);

  const Picture once = screen;
  size.draw(glyph.character);
  EXPECT_TRUE(screen == once) << "a second drawing changed the picture";
}

TEST_F(GlyphTest, EverySmallGlyphSetsItsPixelsInLabelColourWithinItsBlock) {
  for (const GlyphCase& glyph : glyph_cases) check_glyph(small_size, glyph);
}

TEST_F(GlyphTest, EveryLargeGlyphSetsItsPixelsInEntryColourWithinItsArea) {
  for (const GlyphCase& glyph : glyph_cases) check_glyph(large_size, glyph);
}

TEST_F(GlyphTest, TheLargeITopBarStartsOneRowHigher) {
  label_colour = 12;
  entry_colour = 10;
  set_pen(pen_at_x, pen_at_y);
  draw_large_glyph('I');
  for (int x = 8; x <= 32; ++x) EXPECT_EQ(pixel_at(pen_at_x + x, pen_at_y + 3), 10) << x;
  EXPECT_EQ(pixel_at(pen_at_x + 7, pen_at_y + 3), 0);
  EXPECT_EQ(pixel_at(pen_at_x + 33, pen_at_y + 3), 0);
}

TEST_F(GlyphTest, CharactersWithoutAGlyphDrawNothing) {
  screen.fill(untouched);
  set_pen(pen_at_x, pen_at_y);
  for (const char character : std::string("JZaz/:@ \0", 9)) {
    draw_small_glyph(character);
    draw_large_glyph(character);
  }
  EXPECT_EQ(count_colour(untouched), screen_width * screen_height);
}

// The set offsets of a glyph drawn alone at pen (0, 0), as a 41 by 41 mask.
using Mask = std::array<std::array<bool, 41>, 41>;
Mask glyph_mask(void (*draw)(char), char character) {
  screen.fill(0);
  pen_x = 0;
  pen_y = 0;
  label_colour = 15;
  entry_colour = 15;
  draw(character);
  Mask mask{};
  for (int y = 0; y <= 40; ++y)
    for (int x = 0; x <= 40; ++x) mask[y][x] = pixel_at(x, y) == 15;
  return mask;
}

TEST_F(GlyphTest, SmallZeroAndDDifferOnlyInTheLeftCorners) {
  const Mask zero = glyph_mask(draw_small_glyph, '0');
  const Mask d = glyph_mask(draw_small_glyph, 'D');
  for (int y = 0; y <= 40; ++y) {
    for (int x = 0; x <= 40; ++x) {
      const bool corner = x == 1 && (y == 1 || y == 10);
      EXPECT_FALSE(corner && zero[y][x]) << "0 sets " << x << "," << y;
      EXPECT_TRUE(!corner || d[y][x]) << "D leaves " << x << "," << y;
      if (!corner) {
        EXPECT_EQ(zero[y][x], d[y][x]) << x << "," << y;
      }
    }
  }
}

TEST_F(GlyphTest, LargeEightNarrowsAtItsMiddleBar) {
  const Mask eight = glyph_mask(draw_large_glyph, '8');
  for (int y = 18; y <= 22; ++y) {
    SCOPED_TRACE(y);
    EXPECT_FALSE(eight[y][4]);
    EXPECT_FALSE(eight[y][36]);
    const bool edge_row = y == 18 || y == 22;
    EXPECT_EQ(eight[y][5], edge_row);
    EXPECT_EQ(eight[y][35], edge_row);
  }
  // Outside the waist the outline runs on columns 4 and 36.
  EXPECT_TRUE(eight[17][4]);
  EXPECT_TRUE(eight[23][36]);
}

TEST_F(GlyphTest, LargeZeroHasChamferedCornersAndInnerFillets) {
  const Mask zero = glyph_mask(draw_large_glyph, '0');
  // Top-left chamfer: the corner pixels stay empty, the one diagonally inside is set.
  EXPECT_FALSE(zero[4][4]);
  EXPECT_FALSE(zero[4][5]);
  EXPECT_FALSE(zero[5][4]);
  EXPECT_TRUE(zero[5][5]);
  // Top-left fillet: three pixels of the inner corner, and not the fourth.
  EXPECT_TRUE(zero[9][9]);
  EXPECT_TRUE(zero[9][10]);
  EXPECT_TRUE(zero[10][9]);
  EXPECT_FALSE(zero[10][10]);
}

TEST_F(GlyphTest, AGlyphOverASquareKeepsTheSquareBetweenItsStrokes) {
  // Counts are written into board squares; the square's colour must show through.
  fill_box(100, 100, 140, 140, 6);
  label_colour = 1;
  set_pen(115, 115);
  draw_small_glyph('4');
  EXPECT_EQ(count_colour(1), 44);
  EXPECT_EQ(pixel_at(120, 117), 6);  // between the strokes of the "4"
  EXPECT_EQ(count_colour(6), 41 * 41 - 44);
}

}  // namespace
}  // namespace kerval
