// Conflict masks: for each place on a board, the bits of every place that conflicts with it.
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
// with at most 64 * Words squares numbered one after the other fit the masks. Testing a square
// against all the pieces placed before it is then one look-up into the union of their masks.
template <std::size_t Words>
struct ConflictMasks {
  static constexpr int places = 64 * static_cast<int>(Words);
  using Mask = std::array<std::uint64_t, Words>;

  // What a piece on a place adds to the mask of an attempt, and the bit that tests it against
  // that mask: side by side, since a test reads both.
  struct Place {
    Mask conflicts;
    Mask itself;
  };

  DifferenceTable listed;
  std::array<Place, places> place{};

  // Whether two places this far apart conflict.
  constexpr bool lists(int difference) const {
    return difference < difference_limit && listed[static_cast<std::size_t>(difference)];
  }
};

// Whether the two masks share a place: 1 or 0, found without a branch.
template <std::size_t Words>
std::uint64_t masks_meet(const std::array<std::uint64_t, Words>& a,
                         const std::array<std::uint64_t, Words>& b) {
  std::uint64_t common = 0;
  for (std::size_t word = 0; word < Words; ++word) common |= a[word] & b[word];
  return common != 0;
}

template <std::size_t Words>
constexpr ConflictMasks<Words> conflict_masks(const DifferenceTable& listed) {
  ConflictMasks<Words> masks{listed};
  for (int place = 0; place < masks.places; ++place) {
    auto& entry = masks.place[static_cast<std::size_t>(place)];
    entry.itself[static_cast<std::size_t>(place >> 6)] = std::uint64_t{1} << (place & 63);
    for (int other = 0; other < masks.places; ++other) {
      const int difference = place > other ? place - other : other - place;
      if (masks.lists(difference))
        entry.conflicts[static_cast<std::size_t>(other >> 6)] |= std::uint64_t{1} << (other & 63);
    }
  }
  return masks;
}

}  // namespace kerval
