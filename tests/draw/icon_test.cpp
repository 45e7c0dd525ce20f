// The piece icons: pixel counts, extent, colour, pen, repainting, symmetries, named details.
#include <string>

#include "draw/board_drawing.hpp"
#include "draw/icons.hpp"
#include "draw_fixture.hpp"

namespace kerval {
namespace {

class IconTest : public DrawTest {};

// Distinct pixels each icon sets, the mirror images it equals, and the FNV-1a hash of its mask
// (see mask_hash), read from docs/icons-and-glyphs.png by a reader of its own and held
// against the stroke tables by hand, so that a stroke moved by a pixel shows.
struct IconCase {
  PieceIcon icon;
  const char* name;
  int pixels;
  bool mirrors_left_right;
  bool mirrors_top_bottom;
  std::uint64_t hash;
};

constexpr IconCase icon_cases[] = {
    {PieceIcon::KingIcon, "KingIcon", 639, true, false, 0x8a120f7b57a2b3d8},
    {PieceIcon::QueenIcon, "QueenIcon", 651, true, false, 0x2eaa7a1513fae888},
    {PieceIcon::BishopIcon, "BishopIcon", 367, true, false, 0xb12f964e9857c41c},
    {PieceIcon::KnightIcon, "KnightIcon", 642, false, false, 0xb696b2579c89c2e7},
    {PieceIcon::RookIcon, "RookIcon", 723, true, false, 0xcb2cf586a9853c14},
    {PieceIcon::PawnIcon, "PawnIcon", 487, true, false, 0xa110ee0951d4a1c8},
    {PieceIcon::CannonIcon, "CannonIcon", 585, false, false, 0x68e76fcaeded31ec},
    {PieceIcon::SilverIcon, "SilverIcon", 591, true, false, 0xfecc05ca9b02d838},
    {PieceIcon::TokinIcon, "TokinIcon", 721, true, true, 0x2de5a8e9a885d8e4},
    {PieceIcon::LanceIcon, "LanceIcon", 399, true, false, 0xb3c9e4f6be1e3d60},
    {PieceIcon::DragonIcon, "DragonIcon", 613, true, false, 0xeefdbc9d2546e388},
    {PieceIcon::HorseIcon, "HorseIcon", 683, true, false, 0x81dce20fd1ad8d8a},
    {PieceIcon::ShellIcon, "ShellIcon", 592, true, true, 0x91150d65177406ff},
};

// The pen of the framed cell the icons sit in: the icon must keep within (14, 54)-(46, 86).
constexpr int cell_x = 10;
constexpr int cell_y = 50;

bool icon_pixel(int x, int y, int colour) { return pixel_at(cell_x + x, cell_y + y) == colour; }

TEST_F(IconTest, EveryIconSetsItsPixelsInIconColourAndNothingElse) {
  for (const IconCase& c : icon_cases) {
    SCOPED_TRACE(c.name);
    fill_screen(untouched);
    icon_colour = 12;
    set_pen(cell_x, cell_y);
    draw_icon(c.icon);
    EXPECT_EQ(pen_x, cell_x);
    EXPECT_EQ(pen_y, cell_y);
    EXPECT_EQ(icon_colour, 12);

    EXPECT_EQ(inked_within(12, 14, 54, 46, 86), c.pixels);
    EXPECT_EQ(mask_hash(cell_x, cell_y, 41, 12), c.hash);

    // Drawing again in the other play colour repaints exactly the same pixels.
    icon_colour = 8;
    draw_icon(c.icon);
    EXPECT_EQ(count_colour(12), 0);
    EXPECT_EQ(count_colour(8), c.pixels);
    EXPECT_EQ(count_colour(untouched), screen_width * screen_height - c.pixels);
  }
}

TEST_F(IconTest, IconsHaveTheirStatedMirrorSymmetries) {
  for (const IconCase& c : icon_cases) {
    SCOPED_TRACE(c.name);
    fill_screen(0);
    icon_colour = 7;
    set_pen(cell_x, cell_y);
    draw_icon(c.icon);
    bool left_right = true;
    bool top_bottom = true;
    for (int y = 0; y <= 40; ++y) {
      for (int x = 0; x <= 40; ++x) {
        if (icon_pixel(x, y, 7) != icon_pixel(40 - x, y, 7)) left_right = false;
        if (icon_pixel(x, y, 7) != icon_pixel(x, 40 - y, 7)) top_bottom = false;
      }
    }
    EXPECT_EQ(left_right, c.mirrors_left_right);
    EXPECT_EQ(top_bottom, c.mirrors_top_bottom);
  }
}

TEST_F(IconTest, KnightAndCannonLeanToTheRight) {
  set_pen(cell_x, cell_y);
  draw_icon(PieceIcon::KnightIcon);
  // The block of the head, rows 18-23, stands at x 20-36; the neck slopes down to the left.
  for (int y = 18; y <= 23; ++y) {
    EXPECT_TRUE(icon_pixel(36, y, 7)) << y;
    EXPECT_FALSE(icon_pixel(4, y, 7)) << y;
  }
  EXPECT_TRUE(icon_pixel(19, 24, 7));
  EXPECT_FALSE(icon_pixel(18, 24, 7));
  EXPECT_TRUE(icon_pixel(12, 31, 7));
  EXPECT_FALSE(icon_pixel(29, 31, 7));

  fill_screen(0);
  draw_icon(PieceIcon::CannonIcon);
  // The barrel reaches x 36 on rows 9-12; on the left only the short bar, rows 10-11, reaches 4.
  for (int y = 9; y <= 12; ++y) EXPECT_TRUE(icon_pixel(36, y, 7)) << y;
  EXPECT_FALSE(icon_pixel(4, 9, 7));
  EXPECT_TRUE(icon_pixel(4, 10, 7));
  EXPECT_TRUE(icon_pixel(4, 11, 7));
  EXPECT_FALSE(icon_pixel(4, 12, 7));
}

TEST_F(IconTest, RookFilletsFillTheInnerCorners) {
  set_pen(cell_x, cell_y);
  draw_icon(PieceIcon::RookIcon);
  // Between parapet (to row 16) and base (from row 32), beside the body x 12-28, only the
  // fillets are set: 3 pixels under the parapet and 6 over the base on each side.
  int left = 0;
  int right = 0;
  for (int y = 17; y <= 31; ++y) {
    for (int x = 4; x <= 11; ++x) left += icon_pixel(x, y, 7);
    for (int x = 29; x <= 36; ++x) right += icon_pixel(x, y, 7);
  }
  EXPECT_EQ(left, 3 + 6);
  EXPECT_EQ(right, 3 + 6);

  struct Run {
    int row;
    int from;  // the left fillet covers from..11 on this row
  };
  for (const Run run : {Run{17, 10}, Run{18, 11}, Run{29, 11}, Run{30, 10}, Run{31, 9}}) {
    SCOPED_TRACE(run.row);
    for (int x = run.from; x <= 11; ++x) {
      EXPECT_TRUE(icon_pixel(x, run.row, 7)) << x;
      EXPECT_TRUE(icon_pixel(40 - x, run.row, 7)) << 40 - x;
    }
    EXPECT_FALSE(icon_pixel(run.from - 1, run.row, 7));
    EXPECT_FALSE(icon_pixel(41 - run.from, run.row, 7));
  }
}

TEST_F(IconTest, AnIconOnAFramedCellStaysInsideTheFilledSquare) {
  for (const IconCase& c : icon_cases) {
    SCOPED_TRACE(c.name);
    fill_screen(0);
    set_pen(cell_x, cell_y);
    draw_framed_cell();
    draw_icon(c.icon);
    // The ring and a 4-pixel margin of the fill are untouched; inside, fill or icon only.
    int icon_pixels = 0;
    for (int y = 49; y <= 91; ++y) {
      for (int x = 9; x <= 51; ++x) {
        const bool ring = x == 9 || x == 51 || y == 49 || y == 91;
        const bool core = x >= 14 && x <= 46 && y >= 54 && y <= 86;
        const int colour = pixel_at(x, y);
        if (ring) {
          ASSERT_EQ(colour, grid_colour) << x << "," << y;
        } else if (!core) {
          ASSERT_EQ(colour, cell_fill_colour) << x << "," << y;
        } else {
          ASSERT_TRUE(colour == cell_fill_colour || colour == icon_colour) << x << "," << y;
          icon_pixels += colour == icon_colour;
        }
      }
    }
    EXPECT_EQ(icon_pixels, c.pixels);
  }
}

}  // namespace
}  // namespace kerval
