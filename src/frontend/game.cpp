// A game key at the menu: the board of that game and one puzzle of it.
#include "frontend/game.hpp"

#include <string>

#include "draw/board_drawing.hpp"
#include "frontend/play.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/results_record.hpp"
#include "platform/platform.hpp"
#include "platform/translation.hpp"
#include "results/dates.hpp"

namespace kerval {

// Turns a chosen game into one played puzzle: a code is picked, it seeds the generation inside
// play_puzzle, and the result is opened before play and closed after it.
void play_game(Variant variant) {
  const PuzzleCode code = next_puzzle_code(variant);
  play_puzzle_code(code, daily_puzzle_day);
}

void play_puzzle_code(PuzzleCode code, std::optional<std::int64_t> daily_of) {
  // Replaces the clock seed from draw_menu, so it must precede play_puzzle.
  seed_random(code.seed);
  const std::string text = format_puzzle_code(code);
  const std::string daily = daily_of ? fill(tr(": daily %s"), {format_date(*daily_of)}) : "";
  set_window_title(std::string(program_title) + daily + " \u2014 " + text);
  show_puzzle_code(text);
  clear_screen();
  draw_board(code.variant);
  start_result(code, daily_of);
  play_puzzle(code.variant, record_result, keep_revealed_result);
  // Also reached after Esc at the figure prompt, when record_result was not called.
  end_result();
  set_window_title(program_title);
  show_puzzle_code("");
}

}  // namespace kerval
