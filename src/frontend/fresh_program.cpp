// A fresh program inside a running process: every subsystem reset, then the program's start.
#include "frontend/fresh_program.hpp"

#include "board/board.hpp"
#include "draw/pen.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/prompt.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/results_commands.hpp"
#include "frontend/results_record.hpp"
#include "platform/headless.hpp"
#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"
#include "puzzle/generate.hpp"

namespace kerval {

// Gives the program's globals their starting values inside a running process, after the platform,
// board and translation resets. start_program comes last, so the colour settings, square tables
// and callbacks it installs stand on the cleared state. No menu pass is run here: the caller draws
// or runs the menu itself.
void start_fresh_program() {
  reset_headless_platform();
  reset_board_model();
  reset_translations();
  unreadable_lines_told = false;
  result_code = {};
  result_daily.reset();
  result_started = 0;
  kept_result.reset();
  daily_openings = {};
  offered_share_text.clear();
  verdict_title.clear();
  solution_revealed = nullptr;
  pen_x = 0;
  pen_y = 0;
  generation_attempts = 0;
  puzzle_seeds = PuzzleSeeds::Clock;
  run_seed_stream = {};
  // Left set, this would make the first menu pass play it at once instead of waiting for a key.
  opening_puzzle.reset();
  daily_day.reset();
  daily_puzzle_day.reset();
  output_warned = false;
  dialogue_prompt = Prompt::None;
  dialogue_variant = Variant::Chess;
  echoed_keys = {};
  solution_shown = false;
  solution_shown_by_enter = false;
  start_program();
}

}  // namespace kerval
