// What a game key at the menu starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "board/board.hpp"
#include "puzzle/puzzle_code.hpp"

namespace kerval {

// The game key: the next puzzle of that game, as next_puzzle_code chooses it.
void play_game(Variant variant);

// One puzzle from its code: the random source set from the code's seed, the code told outside
// the screen, then the screen cleared, the game's board drawn and the puzzle played; the plain
// title again when the play returns. The title names the code, and the date of a daily puzzle
// ("Kerval generator: daily 2027-01-01 \u2014 C-P14VE3HDT").
void play_puzzle_code(PuzzleCode code, std::optional<std::int64_t> daily_of = std::nullopt);

}  // namespace kerval
