// Puzzle codes: a game letter and a seed, written so that a friend can type them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.hpp"

namespace kerval {

// One puzzle: its game and the seed the random source is set from when its game key is taken.
struct PuzzleCode {
  Variant variant;
  std::uint64_t seed;
  bool operator==(const PuzzleCode&) const = default;
};

// A seed fills eight base-32 characters.
inline constexpr int puzzle_seed_characters = 8;
inline constexpr int puzzle_seed_bits = 5 * puzzle_seed_characters;
inline constexpr std::uint64_t puzzle_seed_limit = std::uint64_t{1} << puzzle_seed_bits;

// The seed of a puzzle drawn from 64 random bits: the top ones, as many as a code holds.
constexpr std::uint64_t puzzle_seed_of_bits(std::uint64_t bits) {
  return bits >> (64 - puzzle_seed_bits);
}

// The longest text read as a code: letter, hyphen, seed and check character.
inline constexpr std::size_t puzzle_code_length = 2 + puzzle_seed_characters + 1;

// "X-ZVEBN63P9": the game letter, a hyphen, the seed in Crockford's base 32 (most significant
// character first) and a check character. Only the low puzzle_seed_bits of the seed are written.
std::string format_puzzle_code(PuzzleCode code);

// What reading a typed code gives: the puzzle, or a sentence that says what is wrong with it.
struct CodeReading {
  std::optional<PuzzleCode> code;
  std::string error;
};

// Reads a code in either case, with or without its hyphen; I and L read as 1, O as 0. White
// space around the code is left out.
CodeReading read_puzzle_code(std::string_view text);

}  // namespace kerval
