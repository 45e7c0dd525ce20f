// Finding a key's US place and taking a press by it.
#include "platform/key_places.hpp"

#include <algorithm>

namespace kerval {

namespace {

template <class Matches>
const KeyPlace* find_place(Matches matches) {
  const auto found = std::find_if(key_places.begin(), key_places.end(), matches);
  return found == key_places.end() ? nullptr : &*found;
}

bool latin_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

const KeyPlace* key_place_of_usage(std::uint16_t usage) {
  return find_place([usage](const KeyPlace& place) { return place.usage == usage; });
}

const KeyPlace* key_place_of_scan_code(std::uint16_t scan_code) {
  return find_place([scan_code](const KeyPlace& place) { return place.scan_code == scan_code; });
}

const KeyPlace* key_place_of_code(std::string_view code) {
  return find_place([code](const KeyPlace& place) { return place.code == code; });
}

std::optional<char> key_by_place(std::string_view character, const KeyPlace* place, bool shift) {
  if (character.size() == 1) {
    const char c = character[0];
    if (latin_letter_or_digit(c)) return c;
    if (place == nullptr || c == place->plain || c == place->shifted) {
      if (c >= ' ' && c < 127) return c;
    }
  }
  if (place == nullptr) return std::nullopt;
  // A letter or digit place gives its letter or digit, Shift or not: AZERTY types its digits
  // with Shift, and the prompts take letters in either case.
  if (latin_letter_or_digit(place->plain)) return place->plain;
  return shift ? place->shifted : place->plain;
}

}  // namespace kerval
