// What the desktop tells outside its window: each puzzle's code and a daily puzzle's share text
// on standard output, and a refused start on standard error.
#include <cstdio>
#include <cstdlib>

#include <string>

#include "backend.hpp"
#include "journal.hpp"
#include "standard_streams.hpp"
#include "window_backend.hpp"

namespace kerval {

void window_show_puzzle_code(std::string_view code) {
  if (code.empty()) return;
  print_during_play("puzzle " + std::string(code) + "\n");
}

void show_share_text(std::string_view text) { print_during_play(text); }

void backend_refuse_start(std::string_view message) {
  std::fprintf(stderr, "kerval: %.*s (try 'kerval --help')\n", static_cast<int>(message.size()),
               message.data());
  std::exit(2);
}

}  // namespace kerval
