// Encoding the screen for a terminal: sixel written here, kitty graphics as PNG through zlib,
// and the changed areas found between the picture the terminal has and the one to show.
#include "platform/terminal_pictures.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kerval {

namespace {

// The palette index of the picture's pixel (x, y) at the scale.
std::uint8_t pixel(const ScreenPixels& pixels, int scale, int x, int y) {
  return pixels[static_cast<std::size_t>(y / scale) * screen_width + x / scale] & 15;
}

// A cell row's run of changed cells, in cells: columns [first, last].
struct CellRun {
  int first;
  int last;
};

// An area being grown, in cells: columns [first, last], rows [top, bottom].
struct CellBox {
  int first, last, top, bottom;
  int cells() const { return (last - first + 1) * (bottom - top + 1); }
};

// What one more area costs beside its pixels, counted in cells: its placement, its header and
// its colours. Two areas closer than this are cheaper as one.
constexpr int area_overhead_cells = 6;

std::vector<CellRun> runs_of(const std::vector<bool>& changed, int columns) {
  std::vector<CellRun> runs;
  for (int column = 0; column < columns; ++column) {
    if (!changed[static_cast<std::size_t>(column)]) continue;
    if (!runs.empty() && column - runs.back().last <= area_overhead_cells / 2 + 1)
      runs.back().last = column;
    else
      runs.push_back({column, column});
  }
  return runs;
}

void append_big_endian(std::string& out, std::uint32_t value) {
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>((value >> shift) & 255);
}

void append_png_chunk(std::string& out, const char* type, const std::string& data) {
  append_big_endian(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  append_big_endian(out, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}

std::string deflated(const std::string& bytes, int level) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                level) != Z_OK)
    return {};
  packed.resize(size);
  return packed;
}

// Base64 without line breaks, as the kitty protocol takes its payload.
std::string base64(const std::string& bytes) {
  constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t group = (static_cast<std::uint32_t>(byte(i)) << 16) |
                                (i + 1 < bytes.size() ? byte(i + 1) << 8 : 0) |
                                (i + 2 < bytes.size() ? byte(i + 2) : 0);
    text += digits[(group >> 18) & 63];
    text += digits[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? digits[group & 63] : '=';
  }
  return text;
}

// A sixel run of one character: repeated as it is up to three times, else "!count".
void append_sixel_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

PictureArea whole_picture(int scale) { return {0, 0, screen_width * scale, screen_height * scale}; }

std::vector<PictureArea> changed_areas(const ScreenPixels& shown, const ScreenPixels& now,
                                       const PictureGrid& grid) {
  const int scale = grid.scale;
  const int width = screen_width * scale;
  const int height = screen_height * scale;
  if (grid.cell_width <= 0 || grid.cell_height <= 0) {
    if (shown == now) return {};
    return {whole_picture(scale)};
  }
  const int columns = (width + grid.cell_width - 1) / grid.cell_width;
  const int rows = (height + grid.cell_height - 1) / grid.cell_height;
  std::vector<std::vector<bool>> changed(static_cast<std::size_t>(rows),
                                         std::vector<bool>(static_cast<std::size_t>(columns)));
  for (int y = 0; y < screen_height; ++y) {
    for (int x = 0; x < screen_width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * screen_width + x;
      if (((shown[at] ^ now[at]) & 15) == 0) continue;
      // The cells the scaled pixel covers.
      for (int row = y * scale / grid.cell_height;
           row <= (y * scale + scale - 1) / grid.cell_height; ++row)
        for (int column = x * scale / grid.cell_width;
             column <= (x * scale + scale - 1) / grid.cell_width; ++column)
          changed[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
    }
  }
  // Runs of each row, joined to a box above them where one box costs less than two.
  std::vector<CellBox> done;
  std::vector<CellBox> open;
  for (int row = 0; row < rows; ++row) {
    std::vector<CellBox> next;
    for (const CellRun& run : runs_of(changed[static_cast<std::size_t>(row)], columns)) {
      CellBox box{run.first, run.last, row, row};
      for (auto above = open.begin(); above != open.end();) {
        const CellBox joined{std::min(above->first, box.first), std::max(above->last, box.last),
                             above->top, row};
        if (joined.cells() <= above->cells() + box.cells() + area_overhead_cells) {
          box = joined;
          above = open.erase(above);
        } else {
          ++above;
        }
      }
      next.push_back(box);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  std::vector<PictureArea> areas;
  for (const CellBox& box : done) {
    const int x = box.first * grid.cell_width;
    const int y = box.top * grid.cell_height;
    areas.push_back({x, y, std::min(width, (box.last + 1) * grid.cell_width) - x,
                     std::min(height, (box.bottom + 1) * grid.cell_height) - y});
  }
  return areas;
}

std::string sixel_area(const ScreenPixels& pixels, int scale, const PictureArea& area) {
  // 1:1 pixels, and bits left clear stay as they were: the last band's rows below the area
  // (a band is six rows high) draw nothing.
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(area.width) + ";" + std::to_string(area.height);
  std::array<bool, 16> used{};
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x) used[pixel(pixels, scale, x, y)] = true;
  for (std::size_t colour = 0; colour < used.size(); ++colour) {
    if (!used[colour]) continue;
    out += '#' + std::to_string(colour) + ";2";
    for (const int shift : {16, 8, 0}) {
      const std::uint32_t part = (palette_rgb[colour] >> shift) & 255;
      out += ';' + std::to_string((part * 100 + 127) / 255);
    }
  }
  std::vector<std::array<std::uint8_t, 16>> bits(static_cast<std::size_t>(area.width));
  for (int band = area.y; band < area.y + area.height; band += 6) {
    std::array<bool, 16> in_band{};
    for (auto& column : bits) column.fill(0);
    for (int row = 0; row < 6 && band + row < area.y + area.height; ++row) {
      for (int x = 0; x < area.width; ++x) {
        const std::uint8_t colour = pixel(pixels, scale, area.x + x, band + row);
        bits[static_cast<std::size_t>(x)][colour] |= static_cast<std::uint8_t>(1 << row);
        in_band[colour] = true;
      }
    }
    bool first = true;
    for (std::size_t colour = 0; colour < in_band.size(); ++colour) {
      if (!in_band[colour]) continue;
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(colour);
      // Runs of one character; the empty ones at the end of the line left out.
      int end = area.width;
      while (end > 0 && bits[static_cast<std::size_t>(end - 1)][colour] == 0) --end;
      for (int x = 0; x < end;) {
        const std::uint8_t value = bits[static_cast<std::size_t>(x)][colour];
        int count = 1;
        while (x + count < end && bits[static_cast<std::size_t>(x + count)][colour] == value)
          ++count;
        append_sixel_run(out, static_cast<char>('?' + value), count);
        x += count;
      }
    }
    if (band + 6 < area.y + area.height) out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string png_area(const ScreenPixels& pixels, int scale, const PictureArea& area) {
  std::string header;
  append_big_endian(header, static_cast<std::uint32_t>(area.width));
  append_big_endian(header, static_cast<std::uint32_t>(area.height));
  header += std::string("\x04\x03\x00\x00\x00", 5);  // 4 bits, palette, no interlace
  std::string palette;
  for (const std::uint32_t colour : palette_rgb)
    for (const int shift : {16, 8, 0}) palette += static_cast<char>((colour >> shift) & 255);
  std::string rows;
  const std::size_t row_bytes = (static_cast<std::size_t>(area.width) + 1) / 2;
  rows.reserve((row_bytes + 1) * static_cast<std::size_t>(area.height));
  for (int y = area.y; y < area.y + area.height; ++y) {
    rows += '\0';  // no filter: on 4-bit indices the filters only cost
    for (int x = 0; x < area.width; x += 2) {
      const int high = pixel(pixels, scale, area.x + x, y);
      const int low = x + 1 < area.width ? pixel(pixels, scale, area.x + x + 1, y) : 0;
      rows += static_cast<char>(high << 4 | low);
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  append_png_chunk(png, "IHDR", header);
  append_png_chunk(png, "PLTE", palette);
  append_png_chunk(png, "IDAT", deflated(rows, Z_BEST_COMPRESSION));
  append_png_chunk(png, "IEND", "");
  return png;
}

std::string rgb_zlib_area(const ScreenPixels& pixels, int scale, const PictureArea& area,
                          int level) {
  std::string rgb;
  rgb.reserve(static_cast<std::size_t>(area.width) * area.height * 3);
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      for (const int shift : {16, 8, 0})
        rgb += static_cast<char>((palette_rgb[pixel(pixels, scale, x, y)] >> shift) & 255);
  return deflated(rgb, level);
}

std::string kitty_area(const ScreenPixels& pixels, int scale, const PictureArea& area,
                       unsigned image_id, int z) {
  const std::string payload = base64(png_area(pixels, scale, area));
  // The protocol takes at most 4096 bytes of payload a chunk; m=1 on every chunk but the last.
  constexpr std::size_t chunk = 4096;
  std::string text;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += chunk) {
    const bool last = at + chunk >= payload.size();
    text += "\x1b_G";
    if (at == 0) {
      text += "a=T,f=100,q=2,C=1,i=" + std::to_string(image_id) + ",z=" + std::to_string(z) + ",";
    }
    text += last ? "m=0;" : "m=1;";
    text.append(payload, at, chunk);
    text += "\x1b\\";
  }
  return text;
}

std::string kitty_delete(unsigned image_id) {
  return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(image_id) + "\x1b\\";
}

}  // namespace kerval
