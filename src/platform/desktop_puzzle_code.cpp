// The desktop tells each puzzle's code on standard output, one line a puzzle, for a terminal
// or a script to read while the window shows the game.
#include <cstdio>

#include "backend.hpp"

namespace kerval {

void backend_show_puzzle_code(std::string_view code) {
  if (code.empty()) return;
  std::printf("puzzle %.*s\n", static_cast<int>(code.size()), code.data());
  std::fflush(stdout);
}

}  // namespace kerval
