// Conflict masks: for each place on a board, every place whose difference from it is listed,
// as the bits of a few words, so that testing a square against all the pieces placed before it
// is one look-up into the union of their masks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kerval {

// Square numbers on the largest board differ by at most 190 - 101.
inline constexpr int difference_limit = 90;

// One flag per difference: whether two squares that far apart in number conflict.
using DifferenceTable = std::array<bool, difference_limit>;

template <std::size_t N>
constexpr DifferenceTable difference_table(const std::array<int, N>& values) {
  DifferenceTable table{};
  for (int value : values) table[static_cast<std::size_t>(value)] = true;
  return table;
}

// A place is a square's number less the smallest number of its board; the places of a board
// with at most 64 * Words squares numbered one after the other fit the masks.
template <std::size_t Words>
struct ConflictMasks {
  static constexpr int places = 64 * static_cast<int>(Words);
  using Mask = std::array<std::uint64_t, Words>;

  DifferenceTable listed;
  std::array<Mask, places> of_place{};

  // Whether two places this far apart conflict.
  constexpr bool lists(int difference) const {
    return difference < difference_limit && listed[static_cast<std::size_t>(difference)];
  }
};

// Whether the place is one of the mask's: 1 or 0, read without a branch.
template <std::size_t Words>
std::uint64_t mask_holds(const std::array<std::uint64_t, Words>& mask, int place) {
  std::uint64_t word = mask[0];
  for (std::size_t other = 1; other < Words; ++other)
    word = static_cast<std::size_t>(place >> 6) == other ? mask[other] : word;
  return (word >> (place & 63)) & 1;
}

template <std::size_t Words>
constexpr ConflictMasks<Words> conflict_masks(const DifferenceTable& listed) {
  ConflictMasks<Words> masks{listed};
  for (int place = 0; place < masks.places; ++place)
    for (int other = 0; other < masks.places; ++other) {
      const int difference = place > other ? place - other : other - place;
      if (masks.lists(difference))
        masks.of_place[static_cast<std::size_t>(place)][static_cast<std::size_t>(other >> 6)] |=
            std::uint64_t{1} << (other & 63);
    }
  return masks;
}

}  // namespace kerval
