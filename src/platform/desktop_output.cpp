// What the desktop tells outside its window: each puzzle's code and a daily puzzle's share text
// on standard output, and a refused start on standard error.
#include <cstdlib>

#include <string>

#include "platform/backend.hpp"
#include "platform/journal_storage.hpp"
#include "platform/standard_streams.hpp"
#include "platform/window_backend.hpp"

namespace kerval {

void window_show_puzzle_code(std::string_view code) {
  if (code.empty()) return;
  print_during_play("puzzle " + std::string(code) + "\n");
}

void show_share_text(std::string_view text) { print_during_play(text); }

void backend_refuse_start(std::string_view message) {
  tell_error(std::string(message) + " (try 'kerval --help')");
  std::exit(2);
}

}  // namespace kerval
