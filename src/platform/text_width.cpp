// Display widths from tables of Unicode ranges.
#include "platform/text_width.hpp"

#include <algorithm>
#include <array>

namespace kerval {

namespace {

struct Range {
  std::uint32_t first;
  std::uint32_t last;
};

// Characters that take no column: combining marks (Mn, Me), format characters (Cf) and
// Hangul's medial and final jamo, which join the syllable before them.
// clang-format off
constexpr auto zero_width = std::to_array<Range>({
    {0x0300, 0x036F},  // combining diacritical marks
    {0x0483, 0x0489},  // Cyrillic combining marks
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7},
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai vowels and tone marks
    {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC}, {0x0EC8, 0x0ECE},  // Lao
    {0x1160, 0x11FF},  // Hangul medial and final jamo
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},  // zero-width and direction marks
    {0x20D0, 0x20F0},
    {0x302A, 0x302D}, {0x3099, 0x309A},  // ideographic tone marks, kana voicing marks
    {0xD7B0, 0xD7FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},  // variation selectors, BOM
    {0xE0100, 0xE01EF},
});

// East Asian Wide (W) and Fullwidth (F).
constexpr auto double_width = std::to_array<Range>({
    {0x1100, 0x115F},    // Hangul initial jamo
    {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3},
    {0x25FD, 0x25FE}, {0x2614, 0x2615}, {0x2648, 0x2653}, {0x26AA, 0x26AB}, {0x26BD, 0x26BE},
    {0x2705, 0x2705}, {0x274C, 0x274C}, {0x2753, 0x2755}, {0x2795, 0x2797},
    {0x2E80, 0x303E},    // CJK radicals, punctuation, the ideographic space
    {0x3041, 0x33FF},    // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xA960, 0xA97F},    // Hangul jamo extended A
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},  // vertical and small forms
    {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6},  // fullwidth forms
    {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
});
// clang-format on

template <std::size_t count>
bool within(const std::array<Range, count>& ranges, std::uint32_t point) {
  const auto found = std::upper_bound(ranges.begin(), ranges.end(), point,
                                      [](std::uint32_t p, const Range& r) { return p < r.first; });
  return found != ranges.begin() && point <= std::prev(found)->last;
}

template <std::size_t count>
constexpr bool in_order(const std::array<Range, count>& ranges) {
  for (std::size_t i = 0; i < count; ++i)
    if (ranges[i].first > ranges[i].last || (i > 0 && ranges[i - 1].last >= ranges[i].first))
      return false;
  return true;
}
static_assert(in_order(zero_width) && in_order(double_width),
              "the ranges ascend without overlapping, as the search needs");

// The code point of the well-formed UTF-8 character at the start of text and its length; a
// length of 0 where none starts there.
std::pair<std::uint32_t, std::size_t> next_character(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0};
  };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  std::uint32_t point = 0;
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, point = lead & 0x1F;
  if (lead >= 0xE0 && lead <= 0xEF) length = 3, point = lead & 0x0F;
  if (lead >= 0xF0 && lead <= 0xF4) length = 4, point = lead & 0x07;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (length == 0 || byte(1) < low || byte(1) > high) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return {0, 0};
    point = point << 6 | (byte(i) & 0x3F);
  }
  return {point, length};
}

}  // namespace

int character_width(std::uint32_t point) {
  if (point < 0x20 || (point >= 0x7F && point < 0xA0)) return 0;
  if (within(zero_width, point)) return 0;
  if (within(double_width, point)) return 2;
  return 1;
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  while (!text.empty()) {
    const auto [point, length] = next_character(text);
    if (length == 0) {
      ++width;
      text.remove_prefix(1);
      continue;
    }
    width += static_cast<std::size_t>(character_width(point));
    text.remove_prefix(length);
  }
  return width;
}

std::string padded_to_width(std::string_view text, std::size_t width, bool right_aligned) {
  const std::size_t has = display_width(text);
  const std::string spaces(width > has ? width - has : 0, ' ');
  return right_aligned ? spaces + std::string(text) : std::string(text) + spaces;
}

}  // namespace kerval
