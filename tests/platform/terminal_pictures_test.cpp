// The terminal's pictures decoded again: libsixel's own decoder for sixel, libpng for the kitty
// graphics' PNG, zlib for the plain pixels; and a picture kept up to date by changed areas
// alone must end up as the screen, pixel for pixel, whatever the scale and cell size.
#include <gtest/gtest.h>
#include <png.h>
#include <sixel.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.hpp"
#include "platform/screen.hpp"
#include "platform/terminal_layout.hpp"
#include "platform/terminal_pictures.hpp"

namespace kerval {
namespace {

// Every colour on the screen, the ones that cover few pixels too: a colour reduction would
// drop those (a single pixel of light cyan among large areas of others).
void draw_every_colour() {
  reset_headless_platform();
  for (int colour = 0; colour < 8; ++colour)
    fill_box(colour * 80, 0, colour * 80 + 79, 479, colour);
  for (int colour = 8; colour < 16; ++colour) plot(3 + colour * 7, 100 + colour, colour);
  draw_line(0, 479, 639, 0, 14);
}

// Decoded pixels of a picture's area, as 0xRRGGBB, row by row.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

// The colour the screen shows at the pixel of a picture at the given scale.
std::uint32_t expected_colour(const ScreenPixels& pixels, int x, int y, int scale) {
  return palette_rgb[pixels[static_cast<std::size_t>(y / scale) * screen_width + x / scale] & 15];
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

Decoded decode_sixel(std::string sixel) {
  EXPECT_EQ(sixel.rfind("\x1bP", 0), 0u) << "a device control string in 7-bit form";
  EXPECT_EQ(sixel.find_first_of(std::string("\x80\x9b\x9c\n\r", 5)), std::string::npos);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  Decoded decoded;
  int colours = 0;
  if (sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                       static_cast<int>(sixel.size()), &pixels, &decoded.width, &decoded.height,
                       &palette, &colours, nullptr) != SIXEL_OK) {
    ADD_FAILURE() << "libsixel could not decode it";
    return {};
  }
  for (int i = 0; i < decoded.width * decoded.height; ++i) {
    const unsigned char* rgb = &palette[pixels[i] * 3];
    decoded.rgb.push_back(static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]));
  }
  std::free(pixels);
  std::free(palette);
  return decoded;
}

Decoded decode_png(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded decoded;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    ADD_FAILURE() << "libpng could not read it: " << image.message;
    return {};
  }
  EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP) << "a palette image";
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << "libpng could not decode it: " << image.message;
    return {};
  }
  decoded.width = static_cast<int>(image.width);
  decoded.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    decoded.rgb.push_back(static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]));
  return decoded;
}

// The payloads of a kitty image's escape sequences, each checked against the protocol's
// framing; its first chunk's keys.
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

std::string from_base64(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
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
      bytes += static_cast<char>(bits >> count);
    }
  }
  return bytes;
}

// How many pixels of the decoded area differ from the screen's (at most five reported).
int wrong_pixels(const Decoded& decoded, const ScreenPixels& pixels, int scale,
                 const PictureArea& area, bool exact) {
  EXPECT_EQ(decoded.width, area.width);
  EXPECT_EQ(decoded.height, area.height);
  if (decoded.width != area.width || decoded.height != area.height) return -1;
  int wrong = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const std::uint32_t colour = decoded.rgb[static_cast<std::size_t>(y) * area.width + x];
      const std::uint32_t want = expected_colour(pixels, area.x + x, area.y + y, scale);
      if ((exact ? colour == want : within_sixel_precision(colour, want))) continue;
      if (wrong++ < 5)
        ADD_FAILURE() << "pixel " << area.x + x << "," << area.y + y << " is " << std::hex << colour
                      << ", not " << want;
    }
  }
  return wrong;
}

Decoded decode_kitty(const std::string& text, std::string& keys) {
  return decode_png(from_base64(kitty_payload(text, keys)));
}

class TerminalPictures : public ::testing::TestWithParam<int> {};

TEST_P(TerminalPictures, TheWholePictureAndAnAreaDecodeToTheScreen) {
  const int scale = GetParam();
  draw_every_colour();
  // An area of odd size and place: the last sixel band is cut short, the PNG's rows end in
  // half a byte.
  for (const PictureArea& area : {whole_picture(scale), PictureArea{9 * scale, 17, 77, 35}}) {
    SCOPED_TRACE(testing::Message()
                 << area.x << "," << area.y << " " << area.width << "x" << area.height);
    EXPECT_EQ(
        wrong_pixels(decode_sixel(sixel_area(screen, scale, area)), screen, scale, area, false), 0);
    std::string keys;
    EXPECT_EQ(wrong_pixels(decode_kitty(kitty_area(screen, scale, area, 7, 3), keys), screen, scale,
                           area, true),
              0);
    // PNG, the image's id and stacking order, no reply, the cursor left where it is.
    for (const std::string key : {"a=T", "f=100", "q=2", "C=1", "i=7", "z=3"})
      EXPECT_NE(("," + keys + ",").find("," + key + ","), std::string::npos)
          << key << " in " << keys;
    const std::string rgb = rgb_zlib_area(screen, scale, area, Z_BEST_COMPRESSION);
    std::string plain(static_cast<std::size_t>(area.width) * area.height * 3 + 1, '\0');
    uLongf size = static_cast<uLongf>(plain.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                         reinterpret_cast<const Bytef*>(rgb.data()), rgb.size()),
              Z_OK);
    ASSERT_EQ(size, plain.size() - 1);
    Decoded decoded{area.width, area.height, {}};
    for (std::size_t i = 0; i + 2 < size; i += 3)
      decoded.rgb.push_back(static_cast<std::uint32_t>(
          static_cast<std::uint8_t>(plain[i]) << 16 | static_cast<std::uint8_t>(plain[i + 1]) << 8 |
          static_cast<std::uint8_t>(plain[i + 2])));
    EXPECT_EQ(wrong_pixels(decoded, screen, scale, area, true), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TerminalPictures, ::testing::Values(1, 2, 3));

// A terminal kept up to date by the changed areas alone, at scales and cell sizes that do not
// divide each other: the picture it ends with is the last screen, every area starts at a
// cell's corner and stays on the picture, and nothing is sent for a screen that did not change.
TEST(TerminalPictureUpdates, ChangedAreasAloneBringTheTerminalToTheScreen) {
  struct Grid {
    int scale, cell_width, cell_height;
  };
  for (const Grid g : {Grid{1, 8, 16}, Grid{1, 7, 13}, Grid{2, 9, 17}, Grid{3, 10, 21}}) {
    const PictureGrid grid{g.scale, g.cell_width, g.cell_height};
    SCOPED_TRACE(testing::Message()
                 << "scale " << g.scale << ", cells " << g.cell_width << "x" << g.cell_height);
    draw_every_colour();
    ScreenPixels shown = screen;
    const int width = screen_width * g.scale;
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * screen_height * g.scale);
    for (int y = 0; y < screen_height * g.scale; ++y)
      for (int x = 0; x < width; ++x)
        canvas[static_cast<std::size_t>(y) * width + x] = expected_colour(screen, x, y, g.scale);
    // Changes as a key makes them: a few pixels, a square, a line across, one at a corner.
    const std::vector<void (*)()> changes = {
        [] { plot(321, 200, 15); },
        [] { fill_box(100, 100, 140, 140, 12); },
        [] { draw_line(0, 240, 639, 250, 9); },
        [] {
          plot(639, 479, 13);
          plot(0, 0, 10);
        },
        [] {},
    };
    for (std::size_t step = 0; step < changes.size(); ++step) {
      changes[step]();
      const std::vector<PictureArea> areas = changed_areas(shown, screen, grid);
      if (step + 1 == changes.size()) {
        EXPECT_TRUE(areas.empty()) << "nothing changed";
      }
      for (const PictureArea& area : areas) {
        EXPECT_EQ(area.x % g.cell_width, 0);
        EXPECT_EQ(area.y % g.cell_height, 0);
        EXPECT_GT(area.width, 0);
        EXPECT_GT(area.height, 0);
        EXPECT_LE(area.x + area.width, width);
        EXPECT_LE(area.y + area.height, screen_height * g.scale);
        // The sixel form, decoded, drawn onto the terminal's picture (pixels it leaves clear
        // would stay as they were: there are none).
        const Decoded decoded = decode_sixel(sixel_area(screen, g.scale, area));
        ASSERT_EQ(decoded.width, area.width);
        for (int y = 0; y < area.height; ++y)
          for (int x = 0; x < area.width; ++x)
            canvas[static_cast<std::size_t>(area.y + y) * width + area.x + x] =
                decoded.rgb[static_cast<std::size_t>(y) * area.width + x];
      }
      // A pixel or two costs no more than the cells around it.
      if (step == 0) {
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_LE(areas[0].width, 2 * g.cell_width);
        EXPECT_LE(areas[0].height, 2 * g.cell_height);
      }
      shown = screen;
      int wrong = 0;
      for (int y = 0; y < screen_height * g.scale; ++y)
        for (int x = 0; x < width; ++x)
          if (!within_sixel_precision(canvas[static_cast<std::size_t>(y) * width + x],
                                      expected_colour(screen, x, y, g.scale)) &&
              wrong++ < 3)
            ADD_FAILURE() << "step " << step << ": pixel " << x << "," << y << " is stale";
      EXPECT_EQ(wrong, 0) << "step " << step;
    }
  }
}

// The picture's scale for what a terminal says of itself: capped however large it claims to
// be, within its largest graphics image, and no picture where even the plain one does not fit
// with a line beneath it.
TEST(TerminalLayout, TheScaleFitsAndIsCapped) {
  struct Case {
    TerminalSize size;
    int graphics_width, graphics_height;
    bool fits;
    int scale, cell_width, cell_height, picture_rows;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // columns rows  pixels           graphics     fits   scale cells   rows
      {{80,  30,  640,     510},     0,    0,        true,  1,    8, 17,  29},
      {{80,  30,  640,     480},     0,    0,        false, 1,    8, 16,  30},  // no line beneath
      {{80,  24,  480,     312},     0,    0,        false, 1,    6, 13,  37},  // xterm at 80x24
      {{232, 84,  1392,    1092},    1000, 1000,     true,  1,    6, 13,  37},  // xterm's limit
      {{232, 84,  1392,    1092},    0,    0,        true,  2,    6, 13,  74},
      {{160, 60,  1280,    1020},    0,    0,        true,  2,    8, 17,  57},
      {{200, 100, 65535,   65535},   0,    0,        true,  8,  327, 655,   6},  // capped
      {{200, 100, 1000000, 1000000}, 0,    0,        true,  8, 5000, 10000, 1},
      {{80,  30,  0,       0},       0,    0,        true,  1,    0, 0,   30},  // pixels unknown
      {{80,  30,  1400,    1100},    600,  1000,     false, 1,   17, 36,  14},  // no sixel of 640
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.columns << "x" << c.size.rows << " cells, "
                                    << c.size.pixel_width << "x" << c.size.pixel_height);
    const PictureLayout layout = picture_layout(c.size, c.graphics_width, c.graphics_height);
    EXPECT_EQ(layout.fits, c.fits);
    EXPECT_EQ(layout.grid.scale, c.scale);
    EXPECT_EQ(layout.grid.cell_width, c.cell_width);
    EXPECT_EQ(layout.grid.cell_height, c.cell_height);
    EXPECT_EQ(layout.picture_rows, c.picture_rows);
  }
}

}  // namespace
}  // namespace kerval
