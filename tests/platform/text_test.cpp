// The text layer: cursor movement, wrapping, opaque cells and the text shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/font_cp437.hpp"
#include "platform/headless.hpp"
#include "platform/screen.hpp"
#include "platform/text.hpp"

namespace kerval {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_headless_platform(); }
};

TEST_F(TextTest, LocateWithZeroKeepsThatCoordinate) {
  locate(5, 12);
  locate(0, 30);
  EXPECT_EQ(cursor_row, 5);
  EXPECT_EQ(cursor_column, 30);
  locate(7, 0);
  EXPECT_EQ(cursor_row, 7);
  EXPECT_EQ(cursor_column, 30);
}

TEST_F(TextTest, LocateRowAfterPrintingStartsAtColumnOne) {
  locate(10, 40);
  print_text("x");
  locate(2, 0);
  EXPECT_EQ(cursor_row, 2);
  EXPECT_EQ(cursor_column, 1);
  locate(10, 40);
  print_newline();
  locate(2, 0);
  EXPECT_EQ(cursor_row, 2);
  EXPECT_EQ(cursor_column, 1);
}

TEST_F(TextTest, PrintEndsWithAMoveToTheNextLine) {
  locate(3, 10);
  print_text("abc");
  EXPECT_EQ(cursor_row, 4);
  EXPECT_EQ(cursor_column, 1);
  EXPECT_EQ(shadow_row(3).substr(9, 3), "abc");
}

TEST_F(TextTest, EightyCharactersFromColumnOneLeaveTheCursorTwoRowsDown) {
  locate(5, 1);
  print_text(std::string(80, 'x'));
  EXPECT_EQ(cursor_row, 7);
  EXPECT_EQ(cursor_column, 1);
  EXPECT_EQ(shadow_row(5), std::string(80, 'x'));
  EXPECT_EQ(shadow_row(6), std::string(80, ' '));
}

TEST_F(TextTest, TextWrapsPastColumnEighty) {
  locate(8, 78);
  print_text("abcde");
  EXPECT_EQ(shadow_row(8).substr(77), "abc");
  EXPECT_EQ(shadow_row(9).substr(0, 3), "de ");
  EXPECT_EQ(cursor_row, 10);
}

TEST_F(TextTest, EachCharacterRepaintsItsWholeCell) {
  fill_box(0, 0, 639, 479, 6);
  set_text_colour(14, 8);
  locate(2, 4);
  // Characters that no mirror or turn maps onto themselves, so a cell drawn the wrong way
  // round shows.
  const std::string text = "F7L\xC9";
  print_text(text);
  // Cell (2, 4 + k) covers x 24 + 8k..31 + 8k, y 16..31: every pixel either foreground or
  // background, exactly as the font says; nothing around the cells changes.
  for (std::size_t k = 0; k < text.size(); ++k) {
    SCOPED_TRACE(text.substr(k, 1));
    const auto& glyph = font_cp437[static_cast<std::uint8_t>(text[k])];
    int ink = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool set = glyph[y] & (0x80 >> x);
        EXPECT_EQ(pixel_at(24 + 8 * static_cast<int>(k) + x, 16 + y), set ? 14 : 8);
        ink += set;
      }
    EXPECT_GT(ink, 0);
  }
  EXPECT_EQ(pixel_at(23, 16), 6);
  EXPECT_EQ(pixel_at(56, 31), 6);
  EXPECT_EQ(pixel_at(24, 15), 6);
  EXPECT_EQ(pixel_at(24, 32), 6);
}

TEST_F(TextTest, SetTextColourWithoutBackgroundKeepsTheBackground) {
  set_text_colour(12, 4);
  set_text_colour(2);
  EXPECT_EQ(text_foreground, 2);
  EXPECT_EQ(text_background, 4);
  locate(1, 1);
  print_text(" ");  // a space is all background
  EXPECT_EQ(pixel_at(0, 0), 4);
  EXPECT_EQ(pixel_at(7, 15), 4);
}

TEST_F(TextTest, BoxDrawingCharactersJoinAcrossCells) {
  // Horizontal strokes of 205 meet the corners 201/187/200/188 at the cell edges; vertical
  // strokes of 186 continue from the corners above and below.
  auto row_bits = [](int code, int y) { return font_cp437[code][y]; };
  for (int y = 0; y < 16; ++y) {
    if (row_bits(205, y) == 0) continue;
    EXPECT_EQ(row_bits(205, y), 0xFF) << "double horizontal spans the cell, row " << y;
    EXPECT_TRUE(row_bits(201, y) & 0x01) << "201 reaches its right edge on row " << y;
    EXPECT_TRUE(row_bits(187, y) & 0x80) << "187 reaches its left edge on row " << y;
    EXPECT_TRUE(row_bits(200, y) & 0x01) << "200 reaches its right edge on row " << y;
    EXPECT_TRUE(row_bits(188, y) & 0x80) << "188 reaches its left edge on row " << y;
  }
  const auto vertical = row_bits(186, 0);
  EXPECT_NE(vertical, 0);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(row_bits(186, y), vertical) << "186 is straight";
  EXPECT_EQ(row_bits(201, 15), vertical);  // down from the top corners
  EXPECT_EQ(row_bits(187, 15), vertical);
  EXPECT_EQ(row_bits(200, 0), vertical);  // up from the bottom corners
  EXPECT_EQ(row_bits(188, 0), vertical);
}

TEST_F(TextTest, PrintingPastTheLastRowIsDroppedAndTheCursorStaysInRange) {
  locate(30, 79);
  print_text("abcd");
  EXPECT_EQ(shadow_row(30).substr(78), "ab");
  EXPECT_EQ(cursor_row, 31);
  print_newline();
  print_text("more");
  EXPECT_EQ(cursor_row, 31);
  EXPECT_EQ(cursor_column, 1);
}

}  // namespace
}  // namespace kerval
