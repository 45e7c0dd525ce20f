// What the desktop tells outside its window: each puzzle's code and a daily puzzle's share text
// on standard output, and a refused start on standard error.
#include <cstdio>
#include <cstdlib>

#include "backend.hpp"
#include "journal.hpp"
#include "window_backend.hpp"

namespace kerval {

void window_show_puzzle_code(std::string_view code) {
  if (code.empty()) return;
  std::printf("puzzle %.*s\n", static_cast<int>(code.size()), code.data());
  std::fflush(stdout);
}

void show_share_text(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void backend_refuse_start(std::string_view message) {
  std::fprintf(stderr, "kerval: %.*s (try 'kerval --help')\n", static_cast<int>(message.size()),
               message.data());
  std::exit(2);
}

}  // namespace kerval
