// How many terminal columns a text takes: wide East Asian characters two, combining marks none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kerval {

// The columns one character takes: 2 for East Asian Wide and Fullwidth characters, 0 for
// combining marks, joiners and other characters that take no place of their own (Thai's vowel
// and tone marks above and below, accents written apart), 1 for the rest. From Unicode's
// EastAsianWidth.txt and general categories Mn, Me and Cf, for the ranges the program's
// languages write; the same on every system, where wcwidth is the locale's or missing.
int character_width(std::uint32_t code_point);

// The columns a UTF-8 text takes; a byte that is no part of a well-formed character counts 1.
std::size_t display_width(std::string_view text);

// The text with spaces added on the left (right-aligned) or the right (left-aligned) up to the
// width given; as it is when it is wider.
std::string padded_to_width(std::string_view text, std::size_t width, bool right_aligned);

}  // namespace kerval
