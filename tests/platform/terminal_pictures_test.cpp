// The terminal's pictures decoded again: libsixel's own decoder for sixel, zlib and base64 for
// kitty graphics; either must give back the screen, pixel for pixel, at every scale.
#include <gtest/gtest.h>
#include <sixel.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.hpp"
#include "platform/screen.hpp"
#include "platform/terminal_pictures.hpp"

namespace kerval {
namespace {

// Every colour on the screen, the ones that cover few pixels too: libsixel's own colour
// reduction drops those (a single pixel of light cyan among large areas of others).
void draw_every_colour() {
  reset_headless_platform();
  for (int colour = 0; colour < 8; ++colour)
    fill_box(colour * 80, 0, colour * 80 + 79, 479, colour);
  for (int colour = 8; colour < 16; ++colour) plot(3 + colour * 7, 100 + colour, colour);
  draw_line(0, 479, 639, 0, 14);
}

// The colour the screen shows at the pixel of a picture at the given scale.
std::uint32_t expected_colour(int x, int y, int scale) {
  return palette_rgb[static_cast<std::size_t>(pixel_at(x / scale, y / scale))];
}

// Sixel gives a colour register's red, green and blue in whole percent, so 0xAA (66.7%) comes
// back as 67% of 255, 0xAB: the colour is right when each part is within that rounding.
bool within_sixel_precision(std::uint32_t colour, std::uint32_t expected) {
  for (const int shift : {16, 8, 0}) {
    const int difference =
        static_cast<int>((colour >> shift) & 255) - static_cast<int>((expected >> shift) & 255);
    if (std::abs(difference) > 2) return false;
  }
  return true;
}

class TerminalPictures : public ::testing::TestWithParam<int> {};

TEST_P(TerminalPictures, SixelDecodesToTheScreen) {
  const int scale = GetParam();
  draw_every_colour();
  std::string sixel = sixel_picture(scale);
  ASSERT_FALSE(sixel.empty());
  EXPECT_EQ(sixel.rfind("\x1bP", 0), 0u) << "a device control string in 7-bit form";
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int width = 0;
  int height = 0;
  int colours = 0;
  ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                             static_cast<int>(sixel.size()), &pixels, &width, &height, &palette,
                             &colours, nullptr),
            SIXEL_OK);
  ASSERT_EQ(width, screen_width * scale);
  ASSERT_EQ(height, screen_height * scale);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* rgb = &palette[pixels[y * width + x] * 3];
      const std::uint32_t colour = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
      if (!within_sixel_precision(colour, expected_colour(x, y, scale)) && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << colour;
    }
  }
  EXPECT_EQ(wrong, 0);
  std::free(pixels);
  std::free(palette);
}

// The payloads of the escape sequences, each checked against the protocol's framing.
std::string kitty_payload(const std::string& text, std::string& first_keys) {
  std::string payload;
  std::size_t at = 0;
  int chunks = 0;
  while (at < text.size()) {
    EXPECT_EQ(text.compare(at, 3, "\x1b_G"), 0) << "chunk " << chunks;
    const std::size_t end = text.find("\x1b\\", at);
    const std::size_t semicolon = text.find(';', at);
    if (end == std::string::npos || semicolon > end) {
      ADD_FAILURE() << "chunk " << chunks << " is not closed";
      break;
    }
    const std::string keys = text.substr(at + 3, semicolon - at - 3);
    const bool last = end + 2 == text.size();
    if (chunks == 0) first_keys = keys;
    EXPECT_NE(keys.find(last ? "m=0" : "m=1"), std::string::npos) << keys;
    EXPECT_LE(end - semicolon - 1, 4096u) << "chunk " << chunks << " too long";
    payload += text.substr(semicolon + 1, end - semicolon - 1);
    at = end + 2;
    ++chunks;
  }
  return payload;
}

std::vector<unsigned char> from_base64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::size_t value = digits.find(c);
    if (value == std::string::npos) {
      ADD_FAILURE() << "not base64: " << c;
      return {};
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    if ((count += 6) >= 8) {
      count -= 8;
      bytes.push_back(static_cast<unsigned char>(bits >> count));
    }
  }
  return bytes;
}

TEST_P(TerminalPictures, KittyGraphicsDecodeToTheScreen) {
  const int scale = GetParam();
  draw_every_colour();
  std::string keys;
  const std::vector<unsigned char> packed = from_base64(kitty_payload(kitty_picture(scale), keys));
  const int width = screen_width * scale;
  const int height = screen_height * scale;
  // 24-bit pixels, zlib, the size, no reply, the cursor left where it is.
  for (const std::string& key :
       std::vector<std::string>{"a=T", "f=24", "o=z", "q=2", "C=1", "s=" + std::to_string(width),
                                "v=" + std::to_string(height)})
    EXPECT_NE(("," + keys + ",").find("," + key + ","), std::string::npos) << key << " in " << keys;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3 + 1);
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  ASSERT_EQ(size, rgb.size() - 1);
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      const std::uint32_t colour = (p[0] << 16) | (p[1] << 8) | p[2];
      if (colour != expected_colour(x, y, scale) && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << colour;
    }
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, TerminalPictures, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace kerval
