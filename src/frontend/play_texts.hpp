// The texts of text row 2 during play: the two verdicts and each game's prompt (its row of
// game_screens), each a whole row wide where the rules write the spaces out.
#pragma once

#include <string_view>

#include "frontend/game_screens.hpp"
#include "platform/translation.hpp"

namespace kerval {

inline constexpr std::string_view success_verdict =
    "                       C o n g r a t u l a t i o n   ! ! !                      ";
inline constexpr std::string_view failure_verdict =
    "                   I n a c c u r a c y   a d m i t t e d . . .                  ";

// The verdicts' words, as they are read out or translated; the screen spaces their letters.
inline constexpr std::string_view success_words = tr_context_noop("screen", "Congratulation!!!");
inline constexpr std::string_view failure_words =
    tr_context_noop("screen", "Inaccuracy admitted...");

}  // namespace kerval
