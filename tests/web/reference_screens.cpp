// Screens of the desktop build's headless run, written raw (one palette index a pixel) for the
// browser test to hold the canvas against.
//   web_reference_screens menu FILE               the menu as start_program and draw_menu leave it
//   web_reference_screens play FILE SEED KEY...   the screen when the program, seeded with SEED at
//                                                 its first menu, waits after the keys (Enter and
//                                                 Escape by name)
//   web_reference_screens verdicts FILE           the success verdict, then the failure verdict,
//                                                 each alone on text row 2: 2 x 640 x 16 indices
//   web_reference_screens code FILE CODE KEY...   the screen when the program, started with that
//                                                 puzzle code, waits after the keys
//   web_reference_screens daily FILE SECONDS      the daily codes of the four games at that moment,
//                                                 as text, one a line
//   web_reference_screens solve FILE GAME ROW...  a placement of game GAME's figures (1 to 4, as
//                                                 the menu's keys) that explains the counts, each
//                                                 ROW the digits of one board row from the top,
//                                                 by the tests' solver: per figure in order its
//                                                 column and row from the top left, from 1, a line
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/menu.hpp"
#include "frontend/play_texts.hpp"
#include "frontend/puzzle_choice.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/daily.hpp"
#include "puzzle/puzzle_code.hpp"
#include "solver.hpp"

namespace {

using namespace kerval;

void write_bytes(const std::string& file, const std::uint8_t* bytes, std::size_t count) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  if (!out) {
    std::cerr << "cannot write " << file << "\n";
    std::exit(1);
  }
}

void write_screen(const std::string& file) { write_bytes(file, screen.data(), screen.size()); }

std::string key_from_argument(std::string_view argument) {
  if (argument == "Enter") return std::string(enter_key);
  if (argument == "Escape") return std::string(escape_key);
  return std::string(argument);
}

// Runs the program itself; the seed replaces the clock's at the first wait of the first menu,
// the moment the browser test's fixed clock gives the page the same seed.
void play(const std::string& file, std::optional<std::uint64_t> seed, char** keys, int key_count) {
  // Asked once, at the first wait; an empty script afterwards ends the run.
  headless_feeder = [=, asked = false]() mutable {
    if (asked) return;
    asked = true;
    if (seed) seed_random(*seed);
    for (int i = 0; i < key_count; ++i) headless_script.push_back(key_from_argument(keys[i]));
  };
  try {
    run_program();
  } catch (const ScriptExhausted&) {
    write_screen(file);
    return;
  } catch (const ProgramEnded&) {}
  std::cerr << "the program ended before it waited for another key\n";
  std::exit(1);
}

void verdicts(const std::string& file) {
  std::string rows;
  for (const std::string_view verdict : {success_verdict, failure_verdict}) {
    set_graphics_mode();
    locate(2, 1);
    set_text_colour(2, 0);
    print_text(verdict);
    const auto* row_2 = screen.data() + 16 * screen_width;
    rows.append(reinterpret_cast<const char*>(row_2), 16 * screen_width);
  }
  write_bytes(file, reinterpret_cast<const std::uint8_t*>(rows.data()), rows.size());
}

// The solver's first answer to the counts given row by row; false when the rows do not fit the
// game's board or no placement explains them.
bool solve(const std::string& file, int game, char** rows, int row_count) {
  if (game < 1 || game > static_cast<int>(all_variants.size())) return false;
  const Variant variant = all_variants[game - 1];
  const BoardShape& shape = board_shape(variant);
  if (row_count != shape.rows) return false;
  CountGrid counts{{shape.columns, shape.rows}};
  for (int row = 1; row <= shape.rows; ++row) {
    const std::string_view digits = rows[row - 1];
    if (static_cast<int>(digits.size()) != shape.columns) return false;
    for (int column = 1; column <= shape.columns; ++column) {
      if (digits[column - 1] < '0' || digits[column - 1] > '9') return false;
      counts.at(column, row) = digits[column - 1] - '0';
    }
  }
  const std::vector<Placement> answers = solve_counts(variant, counts, 1);
  if (answers.empty()) return false;
  std::string lines;
  for (int figure = 0; figure < shape.figures; ++figure)
    lines += std::to_string(answers[0][figure].column) + " " +
             std::to_string(answers[0][figure].row) + "\n";
  write_bytes(file, reinterpret_cast<const std::uint8_t*>(lines.data()), lines.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 2 ? argv[1] : "";
  if (mode == "menu") {
    start_program();
    draw_menu();
    write_screen(argv[2]);
  } else if (mode == "play" && argc > 3) {
    play(argv[2], std::strtoull(argv[3], nullptr, 10), argv + 4, argc - 4);
  } else if (mode == "verdicts") {
    verdicts(argv[2]);
  } else if (mode == "code" && argc > 3) {
    const CodeReading reading = read_puzzle_code(argv[3]);
    if (!reading.code) {
      std::cerr << reading.error << "\n";
      return 2;
    }
    opening_puzzle = reading.code;
    play(argv[2], std::nullopt, argv + 4, argc - 4);
  } else if (mode == "daily" && argc > 3) {
    std::string codes;
    const std::int64_t day = utc_day(static_cast<std::time_t>(std::strtoll(argv[3], nullptr, 10)));
    for (Variant variant : all_variants)
      codes += format_puzzle_code(daily_puzzle(day, variant)) + "\n";
    write_bytes(argv[2], reinterpret_cast<const std::uint8_t*>(codes.data()), codes.size());
  } else if (mode == "solve" && argc > 3) {
    if (!solve(argv[2], std::atoi(argv[3]), argv + 4, argc - 4)) {
      std::cerr << "no placement of game " << argv[3] << "'s figures explains those counts\n";
      return 1;
    }
  } else {
    std::cerr << "usage: " << argv[0]
              << " menu FILE | play FILE SEED KEY... | verdicts FILE | code FILE CODE KEY... |"
                 " daily FILE SECONDS | solve FILE GAME ROW...\n";
    return 2;
  }
}
