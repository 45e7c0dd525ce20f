// A fresh program inside a running process: every subsystem reset, then the program's start.
#include "frontend/fresh_program.hpp"

#include "board/board.hpp"
#include "draw/pen.hpp"
#include "frontend/menu.hpp"
#include "frontend/results_commands.hpp"
#include "frontend/results_record.hpp"
#include "platform/headless.hpp"

namespace kerval {

void start_fresh_program() {
  reset_headless_platform();
  reset_board_model();
  result_clock = wall_clock_seconds;
  unreadable_lines_told = false;
  pen_x = 0;
  pen_y = 0;
  start_program();
}

}  // namespace kerval
