// Which prompt of the dialogue is waiting for a key, kept by the menu and the play dialogue.
#pragma once

#include "board/board.hpp"

namespace kerval {

// None while the program draws or starts a game; then the prompt whose keys it now takes.
enum class Prompt { None, Menu, Figure, Column, Row, Verdict };

// The game of the puzzle on screen and the prompt waiting for a key; both set right before
// the dialogue polls, so a press reads what a typed key would meet.
inline Prompt dialogue_prompt = Prompt::None;
inline Variant dialogue_variant = Variant::Chess;

}  // namespace kerval
