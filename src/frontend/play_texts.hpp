// The texts of text row 2 during play: the two verdicts and each game's prompt (its row of
// game_screens), each a whole row wide where the rules write the spaces out.
#pragma once

#include <string_view>

#include "frontend/game_screens.hpp"

namespace kerval {

inline constexpr std::string_view success_verdict =
    "                       C o n g r a t u l a t i o n   ! ! !                      ";
inline constexpr std::string_view failure_verdict =
    "                   I n a c c u r a c y   a d m i t t e d . . .                  ";

}  // namespace kerval
