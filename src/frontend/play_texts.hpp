// The texts of text row 2 during play: the prompt of each game and the two verdicts, each a
// whole row wide where the rules write the spaces out.
#pragma once

#include <array>
#include <string_view>

#include "board/board.hpp"

namespace kerval {

// One prompt per game, in menu order.
inline constexpr auto play_prompts = std::to_array<std::string_view>({
    "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-H, 1-8).",
    "       Select figure number (1, 2, 3, 4) and set coordinates (A-H, 1-8).",
    "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-0).",
    "      Select figure number (1, 2, 3, 4, 5) and set coordinates (A-I, 1-9).",
});
static_assert(play_prompts.size() == variant_count, "one prompt per game");

constexpr std::string_view play_prompt(Variant variant) {
  return play_prompts[static_cast<std::size_t>(variant)];
}

inline constexpr std::string_view success_verdict =
    "                       C o n g r a t u l a t i o n   ! ! !                      ";
inline constexpr std::string_view failure_verdict =
    "                   I n a c c u r a c y   a d m i t t e d . . .                  ";

}  // namespace kerval
