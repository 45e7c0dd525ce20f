// Puzzle codes: Crockford's base 32 with a check character over the 32-element field.
#include "puzzle/puzzle_code.hpp"

#include <array>

#include "platform/translation.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval {
namespace {

// Crockford's alphabet: the digits and the letters without I, L, O and U.
constexpr std::string_view alphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

char game_letter(Variant variant) { return puzzle_game(variant).letter; }

// "C, M, X or S (Chess, Makruk, Xiangqi, Shogi)": the letters a code may start with.
std::string game_letter_list() {
  std::string letters;
  for (std::size_t i = 0; i < variant_count; ++i) {
    const std::string separator = i == 0 ? "" : i + 1 == variant_count ? tr(" or ") : tr(", ");
    letters += separator + std::string(1, puzzle_games[i].letter);
  }
  return fill(tr("%s (%s)"), {letters, game_names_joined(tr(", "), GameNames::Shown)});
}

constexpr int no_value = -1;

// The value of a typed character in the code's alphabet: either case; I and L are 1 and O is
// 0, as Crockford reads them, so that look-alikes give the same code.
int value_of(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'I' || c == 'L') return 1;
  if (c == 'O') return 0;
  const std::size_t at = alphabet.find(c);
  return at == std::string_view::npos ? no_value : static_cast<int>(at);
}

// Multiplication by the generator x of GF(32), taken modulo the primitive x^5 + x^2 + 1.
int times_generator(int value) {
  value <<= 1;
  return (value & 32) != 0 ? value ^ 0b100101 : value;
}

// The sum of x^(n-1-i) * value_i over the field, by Horner's rule. A code's values, check
// included, sum to 0. Changing one value by e != 0 changes the sum by x^k * e != 0, and
// swapping neighbours a != b changes it by x^k * (x + 1) * (a + b) != 0, so every
// one-character typo and every swap of two neighbouring characters is caught.
template <class Values>
int field_sum(const Values& values) {
  int sum = 0;
  for (int value : values) sum = times_generator(sum) ^ value;
  return sum;
}

// The check character makes the whole sum 0: the value c with x * sum + c = 0.
int check_value(int sum_without_check) { return times_generator(sum_without_check); }

// A typed character as the message shows it: printable ones in quotes, others by their byte.
std::string shown(char c) {
  if (c == ' ') return tr("a space");
  if (c > ' ' && c < 127) return std::string("'") + c + "'";
  constexpr std::string_view hex = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  return fill(tr("the byte 0x%s"), {std::string{hex[byte >> 4], hex[byte & 15]}});
}

}  // namespace

std::string format_puzzle_code(PuzzleCode code) {
  std::array<int, puzzle_seed_characters + 1> values{};
  values[0] = value_of(game_letter(code.variant));
  for (int i = 0; i < puzzle_seed_characters; ++i)
    values[1 + i] = static_cast<int>(code.seed >> (5 * (puzzle_seed_characters - 1 - i)) & 31);
  std::string text = {game_letter(code.variant), '-'};
  for (int i = 1; i <= puzzle_seed_characters; ++i) text += alphabet[values[i]];
  text += alphabet[check_value(field_sum(values))];
  return text;
}

CodeReading read_puzzle_code(std::string_view text) {
  // A code pasted from a message often comes with a space or a line break around it.
  constexpr std::string_view white_space = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(white_space);
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(white_space) - first + 1);
  if (text.empty()) return {{}, tr("the puzzle code is empty")};
  if (text.size() > puzzle_code_length)
    return {{},
            fill(tr("the puzzle code is too long: %s characters, at most %s"),
                 {std::to_string(text.size()), std::to_string(puzzle_code_length)})};
  std::size_t game = 0;
  while (game < variant_count && value_of(text[0]) != value_of(puzzle_games[game].letter)) ++game;
  if (game == variant_count)
    return {
        {},
        fill(tr("the puzzle code starts with %s, not %s"), {shown(text[0]), game_letter_list()})};
  std::string_view rest = text.substr(1);
  if (!rest.empty() && rest[0] == '-') rest.remove_prefix(1);
  std::array<int, puzzle_seed_characters + 2> values{};
  values[0] = value_of(puzzle_games[game].letter);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (value_of(rest[i]) == no_value)
      return {{},
              fill(tr("the puzzle code has %s at place %s: only digits and letters other than U "
                      "follow the game letter"),
                   {shown(rest[i]), std::to_string(text.size() - rest.size() + i + 1)})};
    if (i + 1 < values.size()) values[i + 1] = value_of(rest[i]);
  }
  if (rest.size() != puzzle_seed_characters + 1)
    return {{},
            fill(tr_plural("the puzzle code has %s character after the game letter, not %s",
                           "the puzzle code has %s characters after the game letter, not %s",
                           rest.size()),
                 {std::to_string(rest.size()), std::to_string(puzzle_seed_characters + 1)})};
  if (field_sum(values) != 0)
    return {{},
            tr("the puzzle code's check character does not match: a typo, or two characters "
               "swapped")};
  std::uint64_t seed = 0;
  for (int i = 1; i <= puzzle_seed_characters; ++i) seed = seed << 5 | values[i];
  return {PuzzleCode{all_variants[game], seed}, {}};
}

}  // namespace kerval
