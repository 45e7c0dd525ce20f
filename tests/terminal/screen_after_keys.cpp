// The program's screens as the headless backend draws them, for holding a terminal's pictures
// against: screen_after_keys CODE FOLDER [KEYS]... starts with the puzzle of CODE and prints
// the keys that place its hidden figures; then, each time the program waits for a key, writes
// the screen's palette indices (640x480 bytes, row by row) to FOLDER/N.raw, N from 0, and types
// the keys of the next KEYS argument (each byte one key), until none is left.
#include <cstdio>
#include <fstream>
#include <string>

#include "board/board.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/puzzle_choice.hpp"
#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/screen.hpp"
#include "puzzle/puzzle_code.hpp"
#include "solver.hpp"

namespace kerval {
namespace {

// The keys a player types to place the hidden figures: figure, column letter, row digit
// (row 10 as 0), figure by figure.
std::string solution_keys(Variant variant) {
  std::string keys;
  const Placement hidden = hidden_figures(variant);
  for (int figure = 1; figure <= board_shape(variant).figures; ++figure) {
    const Square square = hidden[static_cast<std::size_t>(figure - 1)];
    keys += static_cast<char>('0' + figure);
    keys += static_cast<char>('a' + square.column - 1);
    keys += static_cast<char>('0' + grid_row_to_label_row(variant, square.row) % 10);
  }
  return keys;
}

bool write_screen(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(screen.data()),
            static_cast<std::streamsize>(screen.size()));
  return static_cast<bool>(out);
}

}  // namespace
}  // namespace kerval

int main(int argc, char** argv) {
  using namespace kerval;
  if (argc < 3) {
    std::fputs("usage: screen_after_keys CODE FOLDER [KEYS]...\n", stderr);
    return 2;
  }
  const CodeReading reading = read_puzzle_code(argv[1]);
  if (!reading.error.empty()) {
    std::fprintf(stderr, "screen_after_keys: %s\n", reading.error.c_str());
    return 2;
  }
  start_fresh_program();
  opening_puzzle = reading.code;
  int stage = 0;
  bool failed = false;
  headless_feeder = [&] {
    if (stage == 0) std::printf("%s\n", solution_keys(reading.code->variant).c_str());
    failed |= !write_screen(std::string(argv[2]) + "/" + std::to_string(stage) + ".raw");
    if (3 + stage >= argc) return;  // nothing more to type: the run ends
    for (const char* key = argv[3 + stage]; *key != '\0'; ++key) push_key(std::string(1, *key));
    ++stage;
  };
  try {
    run_program();
  } catch (const ScriptExhausted&) {
  } catch (const ProgramEnded&) {}
  return failed ? 1 : 0;
}
