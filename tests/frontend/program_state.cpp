// Writes the state of every global of the program, one line each, as a new process has it after
// the start or as start_fresh_program leaves it after a program that changed every one.
//   program_state new       a new process, started as main starts it (start_program)
//   program_state changed   every global changed, a puzzle played and revealed
//   program_state fresh     the same, then start_fresh_program
//   program_state names     the globals the lines cover, for the check that none is missing
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "board/board.hpp"
#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/play.hpp"
#include "frontend/pointer_mapping.hpp"
#include "frontend/prompt.hpp"
#include "frontend/puzzle_choice.hpp"
#include "frontend/results_commands.hpp"
#include "frontend/results_record.hpp"
#include "frontend/screen_description.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/headless.hpp"
#include "platform/keyboard.hpp"
#include "platform/pointer_input.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/standard_streams.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/text.hpp"
#include "platform/text_view.hpp"
#include "platform/translation.hpp"
#include "puzzle/generate.hpp"

// The program's globals are those of namespace kerval: this file keeps its own outside it, so
// that the check of the symbol table sees only the program's.
namespace program_state {
using namespace kerval;

// FNV-1a over an object's bytes: a short line for the screen and the tables.
template <class T>
std::string bytes_of(const T& value) {
  // memcpy into a byte array is defined only for trivially copyable types, so this stops a
  // std::string or a vector from being hashed by its internal pointers. Lists of strings go
  // through strings() instead.
  static_assert(std::is_trivially_copyable_v<T>);
  unsigned char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  // Each byte is xored in before the multiplication, which makes the result depend on the order of
  // the bytes as well as their values. The product wraps modulo 2^64, as unsigned arithmetic does.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001b3ull;
  // The fixed words take 13 characters and the hash 16, so 40 leaves room for a size of ten digits
  // and the closing null. snprintf would cut a longer text rather than overrun.
  char text[40];
  // std::uint64_t may be unsigned long on some platforms, so the hash is cast to the type that
  // %llx expects.
  std::snprintf(text, sizeof text, "%zu bytes, hash %016llx", sizeof(T),
                static_cast<unsigned long long>(hash));
  return text;
}

// The count comes first and each string stands in brackets, so an empty list ("0:") differs from a
// list holding one empty string ("1: []").
std::string strings(std::span<const std::string> list) {
  std::string text = std::to_string(list.size()) + ":";
  for (const std::string& s : list) text += " [" + s + "]";
  return text;
}

// Writes every slot of the queue, whatever first and count say, so a key left behind in a slot
// that no longer counts as queued still shows in the line.
std::string key_queue_state() {
  std::string text = "first " + std::to_string(key_queue.first) + ", count " +
                     std::to_string(key_queue.count) + ",";
  for (const std::string& key : key_queue.keys) text += " [" + key + "]";
  return text;
}

// Every entry is written, the empty ones as "none", so the place of an opening shows too. One with
// day 20812 and start 77 reads "20812@77 ".
std::string daily_openings_state() {
  std::string text;
  for (const auto& opening : daily_openings)
    text += opening ? std::to_string(opening->day) + "@" + std::to_string(opening->started) + " "
                    : "none ";
  return text;
}

// The variant is written as its enumerator's number. The test for an empty optional must come
// first, since the lines after it dereference the optional.
std::string opening_puzzle_state() {
  if (!opening_puzzle) return "none";
  return std::to_string(static_cast<int>(opening_puzzle->variant)) + " " +
         std::to_string(opening_puzzle->seed);
}

// Names a function pointer instead of printing its address, which may differ from one process to
// the next and would spoil a comparison of their lines. Both pointers must have the same type for
// Function to be deduced, which is why the table casts its nullptr arguments.
template <class Function>
std::string which(Function* now, Function* fresh, const char* fresh_name) {
  // Where the fresh value is itself null, this test already answers with fresh_name. The "null"
  // below is reached only by a pointer that ought to point at a function.
  if (now == fresh) return fresh_name;
  return now == nullptr ? "null" : "another";
}

// One line of the output. A new global of the program needs an entry here and a change in
// change_every_global, or else "fresh" cannot show whether it was reset.
struct Global {
  const char* name;  // as the symbol table names it, without the namespace
  // Called only when the line is printed, so it reads the global as it is then and not as it was
  // when the table was built.
  std::function<std::string()> state;
};

// clang-format off
const Global globals[] = {
    // platform
    {"screen",                 [] { return bytes_of(screen); }},
    {"screen_changed",         [] { return std::to_string(screen_changed); }},
    {"text_shadow",            [] { return bytes_of(text_shadow); }},
    {"cursor_row",             [] { return std::to_string(cursor_row); }},
    {"cursor_column",          [] { return std::to_string(cursor_column); }},
    {"text_foreground",        [] { return std::to_string(text_foreground); }},
    {"text_background",        [] { return std::to_string(text_background); }},
    {"key_queue",              key_queue_state},
    {"random_state",           [] { return bytes_of(random_state); }},
    {"scripted_random_unit",   [] { return which(scripted_random_unit, static_cast<double (*)()>(nullptr), "null"); }},
    {"clock_source",           [] { return which(clock_source, system_clock_reading, "the system clock"); }},
    {"start_windowed",         [] { return std::to_string(start_windowed); }},
    {"terminal_wanted",        [] { return std::to_string(terminal_wanted); }},
    {"terminal_way",           [] { return std::to_string(static_cast<int>(terminal_way)); }},
    {"pointer_pressed",        [] { return which(pointer_pressed, press_pointer, "press_pointer"); }},
    {"headless_script",        [] { return std::to_string(headless_script.size()); }},
    {"headless_feeder",        [] { return std::string(headless_feeder ? "set" : "unset"); }},
    {"headless_presents",      [] { return std::to_string(headless_presents); }},
    {"headless_open",          [] { return std::to_string(headless_open); }},
    {"headless_window_title",  [] { return headless_window_title; }},
    {"headless_puzzle_codes",  [] { return strings(headless_puzzle_codes); }},
    {"headless_refusal",       [] { return headless_refusal; }},
    {"headless_clipboard",     [] { return headless_clipboard; }},
    {"copy_key_pressed",       [] { return which(copy_key_pressed, static_cast<void (*)()>(nullptr), "null"); }},
    {"headless_journal",       [] { return strings(headless_journal); }},
    {"headless_journal_full",  [] { return std::to_string(headless_journal_full); }},
    {"headless_journal_warnings", [] { return strings(headless_journal_warnings); }},
    {"headless_share_texts",   [] { return strings(headless_share_texts); }},
    {"text_view",              [] { return std::to_string(text_view.size()); }},
    {"text_view_news",         [] { return strings(text_view_news); }},
    {"text_view_serial",       [] { return std::to_string(text_view_serial); }},
    {"translation_catalogues", [] { return std::to_string(translation_catalogues.size()); }},
    {"describe_screen",        [] { return which(describe_screen, describe_program_screen, "describe_program_screen"); }},
    // board model
    {"square_numbers_8x8",     [] { return bytes_of(square_numbers_8x8); }},
    {"square_numbers_xiangqi", [] { return bytes_of(square_numbers_xiangqi); }},
    {"square_numbers_shogi",   [] { return bytes_of(square_numbers_shogi); }},
    {"count_grid_8x8",         [] { return bytes_of(count_grid_8x8); }},
    {"count_grid_xiangqi",     [] { return bytes_of(count_grid_xiangqi); }},
    {"count_grid_shogi",       [] { return bytes_of(count_grid_shogi); }},
    {"hidden_placement",       [] { return bytes_of(hidden_placement); }},
    {"player_placement",       [] { return bytes_of(player_placement); }},
    {"selected_figure",        [] { return std::to_string(selected_figure); }},
    {"label_colour",           [] { return std::to_string(label_colour); }},
    {"entry_colour",           [] { return std::to_string(entry_colour); }},
    {"icon_colour",            [] { return std::to_string(icon_colour); }},
    {"grid_colour",            [] { return std::to_string(grid_colour); }},
    {"board_colour",           [] { return std::to_string(board_colour); }},
    {"cell_fill_colour",       [] { return std::to_string(cell_fill_colour); }},
    {"light_square_colour",    [] { return std::to_string(light_square_colour); }},
    {"palace_colour",          [] { return std::to_string(palace_colour); }},
    {"river_colour",           [] { return std::to_string(river_colour); }},
    // drawing
    {"pen_x",                  [] { return std::to_string(pen_x); }},
    {"pen_y",                  [] { return std::to_string(pen_y); }},
    // puzzle engine
    {"generation_attempts",    [] { return std::to_string(generation_attempts); }},
    // front end
    {"echoed_keys",            [] { return bytes_of(echoed_keys); }},
    {"solution_shown",         [] { return std::to_string(solution_shown); }},
    {"solution_shown_by_enter", [] { return std::to_string(solution_shown_by_enter); }},
    {"puzzle_seeds",           [] { return std::to_string(static_cast<int>(puzzle_seeds)); }},
    {"run_seed_stream",        [] { return bytes_of(run_seed_stream); }},
    {"opening_puzzle",         opening_puzzle_state},
    {"daily_day",              [] { return daily_day ? std::to_string(*daily_day) : "none"; }},
    {"daily_puzzle_day",       [] { return daily_puzzle_day ? std::to_string(*daily_puzzle_day) : "none"; }},
    {"output_warned",          [] { return std::to_string(output_warned); }},
    {"result_code",            [] { return format_puzzle_code(result_code); }},
    {"result_started",         [] { return std::to_string(result_started); }},
    {"result_daily",           [] { return result_daily ? std::to_string(*result_daily) : "none"; }},
    {"kept_result",            [] { return kept_result ? format_result_line(*kept_result) : "none"; }},
    {"daily_openings",         daily_openings_state},
    {"offered_share_text",     [] { return offered_share_text; }},
    {"verdict_title",          [] { return verdict_title; }},
    {"solution_revealed",      [] { return which(solution_revealed, static_cast<void (*)()>(nullptr), "null"); }},
    {"unreadable_lines_told",  [] { return std::to_string(unreadable_lines_told); }},
    {"dialogue_prompt",        [] { return std::to_string(static_cast<int>(dialogue_prompt)); }},
    {"dialogue_variant",       [] { return std::to_string(static_cast<int>(dialogue_variant)); }},
};
// clang-format on

// Objects in writable memory that are not state: constants the compiler placed there, and
// the scratch of flood_fill, cleared at each call before use.
constexpr const char* not_state[] = {"all_variants", "flood_fill(int, int, int, int)::visited",
                                     "flood_fill(int, int, int, int)::work"};

// These three serve as function pointers that differ from the starting ones. which() compares
// addresses, so for the table their signatures matter and their results do not.
ClockReading another_clock() { return {12345, 3600}; }
double another_unit() { return 0.5; }
void another_procedure() {}

// Every global away from its start, partly by playing: a puzzle of each kind of seed, a wrong
// answer whose solution is revealed (the icons then stay dark grey), then the rest by hand.
void change_every_global() {
  // The play below starts from the fresh state, and this is also the only start that the modes
  // "changed" and "fresh" make before they play.
  start_fresh_program();
  // A fixed seed gives the same puzzle on every run, where the clock's seeds would give another
  // each time.
  seed_run(7);
  // A placement is typed as figure, column and row, so the first three keys put figure 1 on A1.
  // The carriage return is the Enter key, which asks for the solution.
  headless_script = {"1", "a", "1", "\r", " "};
  try {
    // screen, text_shadow, random_state and run_seed_stream are not assigned by hand below, so
    // their change rests on the seeding above and on this play. Running out of scripted keys ends
    // the play with ScriptExhausted, and what it has done to the globals by then remains.
    play_puzzle(Variant::Xiangqi);
  } catch (const ScriptExhausted&) {}
  reveal_solution(Variant::Xiangqi);
  // No puzzle is played from here on, so the values need not fit together, only differ from the
  // start. They must stay below the play, which would otherwise run with them in force,
  // pointer_pressed and describe_screen being null among them.
  screen_changed = !screen_changed;
  cursor_row = 9;
  cursor_column = 9;
  text_foreground = 3;
  text_background = 4;
  push_key("k");
  // The fresh value here is null, so the change is to point at a function. The same holds for
  // copy_key_pressed and solution_revealed.
  scripted_random_unit = another_unit;
  clock_source = another_clock;
  start_windowed = true;
  terminal_wanted = true;
  terminal_way = TerminalWay::Kitty;
  // The fresh value is press_pointer, so null is the change here, as it is for describe_screen.
  pointer_pressed = nullptr;
  // The table writes only how many keys are left, so the line reads 1 whatever the key is.
  headless_script = {"x"};
  // A std::function cannot be compared with another, so its line tells only whether it is set. An
  // empty lambda is enough for that.
  headless_feeder = [] {};
  headless_presents = 5;
  headless_open = true;
  headless_window_title = "title";
  headless_puzzle_codes = {"C-000000077"};
  headless_refusal = "refused";
  headless_clipboard = "copied";
  copy_key_pressed = another_procedure;
  headless_journal = {"a line"};
  headless_journal_full = true;
  headless_journal_warnings = {"a warning"};
  headless_share_texts = {"a share"};
  // Only the number of blocks is written, so two default ones do. translation_catalogues is
  // likewise counted and not read.
  text_view.resize(2);
  text_view_news = {"news"};
  text_view_serial = 3;
  describe_screen = nullptr;
  // One cell is enough to alter a grid's line, because bytes_of hashes the whole object.
  count_grid_8x8.at(1, 1) = 3;
  count_grid_xiangqi.at(1, 1) = 3;
  count_grid_shogi.at(1, 1) = 3;
  square_numbers_8x8.at(1, 1) = 1;
  square_numbers_xiangqi.at(1, 1) = 1;
  square_numbers_shogi.at(1, 1) = 1;
  // The index is a roster slot, not the figure number that the player types.
  hidden_placement[1] = {2, 2};
  player_placement[1] = {2, 2};
  selected_figure = 2;
  // The loop goes over addresses because a list of the values would only assign to copies. A new
  // int colour belongs in this list as well as in the table.
  for (int* colour : {&label_colour, &entry_colour, &icon_colour, &grid_colour, &board_colour,
                      &cell_fill_colour, &light_square_colour, &palace_colour, &river_colour})
    *colour = 12;
  pen_x = 11;
  pen_y = 12;
  generation_attempts = 99;
  echoed_keys = {'B', '3'};
  solution_shown = true;
  solution_shown_by_enter = true;
  // The two days differ, so the lines of daily_day and daily_puzzle_day can be told apart.
  daily_day = 20812;
  daily_puzzle_day = 20811;
  output_warned = true;
  translation_catalogues.emplace_back();
  // The table writes this through format_puzzle_code, so it has to be a code with a real variant
  // and seed.
  result_code = PuzzleCode{Variant::Makruk, 9};
  result_started = 77;
  result_daily = 20812;
  kept_result = Result{1, PuzzleCode{Variant::Makruk, 9}, std::nullopt, Outcome::Revealed, 1};
  daily_openings[1] = DailyOpening{20812, 77};
  offered_share_text = "a share";
  verdict_title = "a title";
  solution_revealed = another_procedure;
  unreadable_lines_told = true;
  // Set before the play, this would ask for the day's puzzle in place of the one from seed_run.
  puzzle_seeds = PuzzleSeeds::Daily;
  opening_puzzle = PuzzleCode{Variant::Shogi, 5};
  dialogue_prompt = Prompt::Row;
  dialogue_variant = Variant::Shogi;
}

}  // namespace program_state

int main(int argc, char** argv) {
  using namespace program_state;
  // With no argument, or with more than one, the mode is empty and matches none of the names, so
  // the run ends at the usage message.
  const std::string_view mode = argc == 2 ? argv[1] : "";
  // Prints names alone and calls no state function, so the program need not be started. The
  // not_state names are included so that the symbol check finds them covered.
  if (mode == "names") {
    for (const Global& global : globals) std::printf("%s\n", global.name);
    for (const char* name : not_state) std::printf("%s\n", name);
    return 0;
  }
  // "new" and "fresh" reach their state by different routes, start_program against
  // start_fresh_program after every change. A line that differs between them names a global that
  // the second route leaves otherwise.
  if (mode == "new") {
    start_program();
  } else if (mode == "changed") {
    change_every_global();
  } else if (mode == "fresh") {
    change_every_global();
    start_fresh_program();
  } else {
    // The message goes to stderr and the exit code is 2, so standard output holds nothing that
    // could be taken for a state.
    std::fprintf(stderr, "usage: program_state new|changed|fresh|names\n");
    return 2;
  }
  // Every mode prints in table order, so two outputs can be compared line by line. The string that
  // state() returns lives until printf has finished, which keeps the c_str() pointer valid.
  for (const Global& global : globals) std::printf("%s: %s\n", global.name, global.state().c_str());
  return 0;
}
