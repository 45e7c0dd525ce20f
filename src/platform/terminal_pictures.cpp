// Encoding the screen for a terminal: sixel through libsixel, kitty graphics through zlib.
#include "platform/terminal_pictures.hpp"

#include <sixel.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/screen.hpp"

namespace kerval {

namespace {

// The screen's palette indices, each pixel scale by scale.
std::vector<unsigned char> scaled_indices(int scale) {
  const int width = screen_width * scale;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * screen_height * scale);
  for (int y = 0; y < screen_height * scale; ++y) {
    const std::uint8_t* source = &screen[static_cast<std::size_t>(y / scale) * screen_width];
    unsigned char* row = &pixels[static_cast<std::size_t>(y) * width];
    for (int x = 0; x < width; ++x) row[x] = source[x / scale] & 15;
  }
  return pixels;
}

int append_output(char* data, int size, void* text) {
  static_cast<std::string*>(text)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// Base64 without line breaks, as the kitty protocol takes its payload.
std::string base64(const std::vector<unsigned char>& bytes) {
  constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += digits[(group >> 18) & 63];
    text += digits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

}  // namespace

std::string sixel_picture(int scale) {
  std::vector<unsigned char> pixels = scaled_indices(scale);
  std::array<unsigned char, 16 * 3> palette{};
  for (std::size_t i = 0; i < palette_rgb.size(); ++i) {
    palette[i * 3] = static_cast<unsigned char>(palette_rgb[i] >> 16);
    palette[i * 3 + 1] = static_cast<unsigned char>(palette_rgb[i] >> 8);
    palette[i * 3 + 2] = static_cast<unsigned char>(palette_rgb[i]);
  }
  std::string text;
  sixel_dither_t* dither = nullptr;
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) return text;
  // The screen's colours as they are: no colour reduction, no diffusion, every register kept
  // even where a colour covers few pixels or none.
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  sixel_dither_set_optimize_palette(dither, 1);
  if (SIXEL_SUCCEEDED(sixel_output_new(&output, append_output, &text, nullptr))) {
    sixel_output_set_8bit_availability(output, 0);
    if (SIXEL_FAILED(sixel_encode(pixels.data(), screen_width * scale, screen_height * scale, 8,
                                  dither, output)))
      text.clear();
    sixel_output_unref(output);
  }
  sixel_dither_unref(dither);
  return text;
}

std::string kitty_picture(int scale) {
  const std::vector<unsigned char> indices = scaled_indices(scale);
  std::vector<unsigned char> rgb(indices.size() * 3);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint32_t colour = palette_rgb[indices[i]];
    rgb[i * 3] = static_cast<unsigned char>(colour >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(colour >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(colour);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<unsigned char> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()),
                Z_BEST_SPEED) != Z_OK)
    return {};
  packed.resize(packed_size);
  const std::string payload = base64(packed);
  // The protocol takes at most 4096 bytes of payload a chunk; m=1 on every chunk but the last.
  constexpr std::size_t chunk = 4096;
  std::string text;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += chunk) {
    const bool last = at + chunk >= payload.size();
    text += "\x1b_G";
    if (at == 0) {
      text += "a=T,i=1,q=2,C=1,f=24,o=z,s=" + std::to_string(screen_width * scale) +
              ",v=" + std::to_string(screen_height * scale) + ",";
    }
    text += last ? "m=0;" : "m=1;";
    text.append(payload, at, chunk);
    text += "\x1b\\";
  }
  return text;
}

}  // namespace kerval
