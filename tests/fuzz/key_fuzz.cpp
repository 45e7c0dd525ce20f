// The key fuzzer: choosing keys, the model of the dialogue, the state checks and the run loop.
#include "key_fuzz.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "draw/pen.hpp"
#include "frontend/fresh_program.hpp"
#include "frontend/menu.hpp"
#include "frontend/play_texts.hpp"
#include "platform/headless.hpp"
#include "platform/platform.hpp"
#include "puzzle/puzzle_games.hpp"

namespace kerval::fuzz {

namespace {

// The pen stays where a framed cell drawn at it fits on the screen with its outline, which
// runs from one pixel before the pen to 41 pixels after it.
constexpr int pen_low = 1;
// At 640 pixels wide this is 598, and 598 + 41 = 639 is the last column on the screen.
constexpr int pen_x_high = screen_width - 42;
constexpr int pen_y_high = screen_height - 42;

const char* phase_name(Phase phase) {
  switch (phase) {
    case Phase::Menu: return "menu";
    case Phase::Figure: return "figure prompt";
    case Phase::Column: return "column prompt";
    case Phase::Row: return "row prompt";
    case Phase::Verdict: return "verdict";
    case Phase::Ended: return "ended";
  }
  return "?";
}

[[noreturn]] void fail(const std::string& what) { throw StateFault{what}; }

// The text after the condition is pasted behind <<, so a caller can chain operands, and the
// message is only built when the check fails. The do-while makes the macro one statement, which
// lets it stand under an unbraced for or if.
#define FUZZ_EXPECT(condition, what)   \
  do {                                 \
    if (!(condition)) {                \
      std::ostringstream fuzz_message; \
      fuzz_message << what;            \
      fail(fuzz_message.str());        \
    }                                  \
  } while (false)

bool is_play(Phase phase) {
  return phase == Phase::Figure || phase == Phase::Column || phase == Phase::Row;
}

// Figures count from 1 and the roster from 0, hence the - 1. The roster entry's slot, not the
// figure number, picks the place in hidden_placement.
Square hidden_square(Variant game, int figure) {
  return hidden_placement[roster(game)[figure - 1].slot];
}

// The player types the row as labelled, while hidden squares hold grid rows, so the row is
// converted before the two are compared. The result means something only once the figure has its
// row; before that labelled_row is 0.
Square placed_square(const Dialogue& d, int figure) {
  const PlacedFigure& placed = d.placement[figure];
  return {placed.column, label_row_to_grid_row(d.game, placed.labelled_row)};
}

// The row is the last thing typed for a figure, so a non-zero row means the figure is complete. A
// column alone does not count.
bool all_placed(const Dialogue& d) {
  for (int figure = 1; figure <= board_shape(d.game).figures; ++figure)
    if (d.placement[figure].labelled_row == 0) return false;
  return true;
}

// The game stays as it was, because the checks at the menu still look up its board. The revealed
// and verdict_counted flags stay too; step replaces the whole Dialogue when the next puzzle
// starts.
void end_puzzle(Dialogue& d) {
  d.phase = Phase::Menu;
  d.placement = {};
  d.selected = 0;
}

// Whether (column, grid row) lies on the game's board.
bool on_board(Variant game, Square square) {
  const BoardShape& shape = board_shape(game);
  return square.column >= 1 && square.column <= shape.columns && square.row >= 1 &&
         square.row <= shape.rows;
}

// A square's inside is cleared to black by a placement and by the reveal; the board never
// draws black at its four inner corners.
bool square_cleared(Variant game, Square square) {
  // All four corners must be black: a single one in another colour makes the square count as not
  // cleared.
  const Pixel o = cell_origin(game, square.column, square.row);
  return pixel_at(o.x + 1, o.y + 1) == 0 && pixel_at(o.x + 39, o.y + 1) == 0 &&
         pixel_at(o.x + 1, o.y + 39) == 0 && pixel_at(o.x + 39, o.y + 39) == 0;
}

// Every pixel ORed together. This reads the whole screen at every wait, so it goes without
// the sanitizers' checks and coverage, which would make it most of a sanitized run; it only
// reads the screen array in its bounds.
#if defined(__clang__)
__attribute__((no_sanitize("address", "undefined", "coverage")))
#else
__attribute__((no_sanitize("address", "undefined")))
#endif
std::uint8_t
screen_bits() {
  // A palette index fits in the low four bits, so the OR exceeds 15 exactly when some pixel does.
  // For example, 16 among pixels of 7 gives 23.
  std::uint8_t bits = 0;
  for (const std::uint8_t pixel : screen) bits |= pixel;
  return bits;
}

void check_platform() {
  FUZZ_EXPECT(key_queue.count <= key_queue_capacity && key_queue.first < key_queue_capacity,
              "key queue holds " << key_queue.count << " keys from slot " << key_queue.first);
  // By the time the checks run, the model has taken every key pushed so far. A key still queued
  // here would mean the program waits without having read it, and model and program would be out
  // of step.
  FUZZ_EXPECT(key_queue.count == 0,
              "the program waits for a key while " << key_queue.count << " are queued");
  // The row may be one past the last text row, but the column must stay within the line.
  FUZZ_EXPECT(cursor_row >= 1 && cursor_row <= text_rows + 1 && cursor_column >= 1 &&
                  cursor_column <= text_columns,
              "text cursor at row " << cursor_row << ", column " << cursor_column);
  FUZZ_EXPECT(text_foreground >= 0 && text_foreground <= 15 && text_background >= 0 &&
                  text_background <= 15,
              "text colours " << text_foreground << " on " << text_background);
  FUZZ_EXPECT(pen_x >= pen_low && pen_x <= pen_x_high && pen_y >= pen_low && pen_y <= pen_y_high,
              "pen at (" << pen_x << ", " << pen_y << ")");
  static_assert(sizeof(screen) == 640 * 480, "the screen is 640x480 palette indices");
  // The cheap OR decides whether anything is wrong, and only then does the search run to name the
  // first bad pixel. Index 300805 on a 640-pixel line becomes (5, 470).
  if (screen_bits() > 15) {
    const auto* bad =
        std::find_if(screen.begin(), screen.end(), [](std::uint8_t p) { return p > 15; });
    const auto at = bad - screen.begin();
    fail("pixel (" + std::to_string(at % screen_width) + ", " + std::to_string(at / screen_width) +
         ") holds " + std::to_string(*bad) + ", not a palette index");
  }
}

void check_colour_settings(const Dialogue& d, bool right_answer_shown) {
  FUZZ_EXPECT(label_colour == 7, "label_colour is " << label_colour << " at a wait");
  FUZZ_EXPECT(entry_colour == 7 && grid_colour == 7 && board_colour == 6 && cell_fill_colour == 1 &&
                  light_square_colour == 3 && palace_colour == 13 && river_colour == 9,
              "a fixed colour setting changed: entry "
                  << entry_colour << ", grid " << grid_colour << ", board " << board_colour
                  << ", cell fill " << cell_fill_colour << ", light square " << light_square_colour
                  << ", palace " << palace_colour << ", river " << river_colour);
  // 7 on the menu (the legend sets it) and after a right answer; 8 while a piece is chosen
  // and placed, and after a wrong answer, whose reveal leaves 8.
  int expected = 7;
  if (is_play(d.phase) || (d.phase == Phase::Verdict && !right_answer_shown)) expected = 8;
  FUZZ_EXPECT(icon_colour == expected, "icon_colour is " << icon_colour << " at the "
                                                         << phase_name(d.phase) << ", not "
                                                         << expected);
}

// Compares five entries whatever the game's number of figures, so a stray value in an entry the
// game does not use is caught as well.
void check_placements(const Dialogue& d) {
  const BoardShape& shape = board_shape(d.game);
  for (int figure = 1; figure <= 5; ++figure) {
    const PlacedFigure& placed = player_placement[figure];
    // Column and row are tested separately because at the row prompt a figure already has its
    // column while its row is still 0.
    FUZZ_EXPECT((placed.column == 0 || (placed.column >= 1 && placed.column <= shape.columns)) &&
                    (placed.labelled_row == 0 ||
                     (placed.labelled_row >= 1 && placed.labelled_row <= shape.rows)),
                "figure " << figure << " placed at column " << placed.column << ", row "
                          << placed.labelled_row << " on the " << variant_name(d.game) << " board");
    // The range test above gives the clearer message for a value off the board; this one catches a
    // value that is on the board but that no key produced.
    FUZZ_EXPECT(placed == d.placement[figure],
                "figure " << figure << " has column " << placed.column << ", row "
                          << placed.labelled_row << "; the keys give column "
                          << d.placement[figure].column << ", row "
                          << d.placement[figure].labelled_row);
  }
}

void check_menu(const Dialogue& d) {
  // Offset 3 in the row is text column 4, where the nine characters of the first menu entry start.
  FUZZ_EXPECT(shadow_row(2).substr(3, 9) == "1 - Chess",
              "the menu waits but row 2 reads \"" << shadow_row(2) << "\"");
  // All games' count grids must be zero, not just that of the game last played, so counts left by
  // an earlier puzzle show up too.
  for (const Variant game : all_variants) {
    const CountGrid& grid = count_grid(game);
    for (int column = 1; column <= grid.columns; ++column)
      for (int row = 1; row <= grid.rows; ++row)
        FUZZ_EXPECT(grid.at(column, row) == 0,
                    "the menu left count " << grid.at(column, row) << " on " << variant_name(game)
                                           << " square (" << column << ", " << row << ")");
  }
  // end_puzzle cleared the model's placement, so this demands that the program has cleared its own
  // on the way back to the menu.
  check_placements(d);
}

// Right when every figure stands on its hidden square; certainly wrong when two share one.
struct Expectation {
  // When both flags end up false, the check accepts either verdict. Both true would need two
  // hidden figures on one square.
  bool must_succeed = true;
  bool must_fail = false;
};

// The inner loop looks only at lower-numbered figures, so each pair is compared once. With figures
// 1 and 2 both on A1, the pass for figure 2 sets must_fail. Every figure must have its row by now,
// which holds at the verdict.
Expectation expected_verdict(const Dialogue& d) {
  Expectation e;
  const int figures = board_shape(d.game).figures;
  for (int figure = 1; figure <= figures; ++figure) {
    if (placed_square(d, figure) != hidden_square(d.game, figure)) e.must_succeed = false;
    for (int other = 1; other < figure; ++other)
      if (placed_square(d, figure) == placed_square(d, other)) e.must_fail = true;
  }
  return e;
}

// The dialogue is not const because the first wait at a verdict marks it as counted.
void check_puzzle(Dialogue& d, FuzzStats& stats) {
  const BoardShape& shape = board_shape(d.game);
  const std::string_view row2 = shadow_row(2);
  bool right_answer_shown = false;
  if (d.phase == Phase::Verdict) {
    right_answer_shown = row2 == success_verdict;
    FUZZ_EXPECT(right_answer_shown || row2 == failure_verdict,
                "the verdict should stand on row 2, which reads \"" << row2 << "\"");
    const Expectation e = expected_verdict(d);
    FUZZ_EXPECT(!(e.must_succeed && !right_answer_shown),
                "every piece stands on its hidden square, yet the verdict is wrong");
    FUZZ_EXPECT(!(e.must_fail && right_answer_shown),
                "two pieces share a square, yet the verdict is right");
    // An empty key leaves the verdict standing, so the program can wait here several times for one
    // puzzle. The flag keeps the later waits from counting the same verdict again.
    if (!d.verdict_counted) ++(right_answer_shown ? stats.successes : stats.failures);
    d.verdict_counted = true;
  } else {
    const std::string_view prompt = play_prompt(d.game);
    // Behind the prompt the row may hold only spaces, so text left over from an earlier message or
    // printed over the row is caught.
    FUZZ_EXPECT(row2.substr(0, prompt.size()) == prompt &&
                    row2.find_first_not_of(' ', prompt.size()) == std::string_view::npos,
                "the " << phase_name(d.phase) << " of " << variant_name(d.game)
                       << " waits but row 2 reads \"" << row2 << "\"");
  }
  check_colour_settings(d, right_answer_shown);
  check_placements(d);
  if (d.phase == Phase::Column || d.phase == Phase::Row)
    FUZZ_EXPECT(selected_figure == d.selected,
                "selected_figure is " << selected_figure << ", the keys chose " << d.selected);

  // The hidden figures must lie on the board and on different squares; the verdict and the cleared
  // squares are both judged against them.
  for (int figure = 1; figure <= shape.figures; ++figure) {
    const Square hidden = hidden_square(d.game, figure);
    FUZZ_EXPECT(on_board(d.game, hidden), "hidden figure " << figure << " at (" << hidden.column
                                                           << ", " << hidden.row << ") is off the "
                                                           << variant_name(d.game) << " board");
    for (int other = 1; other < figure; ++other)
      FUZZ_EXPECT(hidden != hidden_square(d.game, other),
                  "hidden figures " << other << " and " << figure << " share a square");
  }

  const CountGrid& grid = count_grid(d.game);
  // Once Enter has shown the solution, its squares stay cleared for the rest of the puzzle; a
  // wrong answer shows it as well. From then on the hidden squares are expected to be cleared
  // along with the player's.
  const bool solution_shown = d.revealed || (d.phase == Phase::Verdict && !right_answer_shown);
  for (int column = 1; column <= shape.columns; ++column) {
    for (int row = 1; row <= shape.rows; ++row) {
      const Square square = {column, row};
      FUZZ_EXPECT(grid.at(column, row) >= 0 && grid.at(column, row) <= shape.figures,
                  "count " << grid.at(column, row) << " at (" << column << ", " << row << ")");
      bool cleared = false;
      for (int figure = 1; figure <= shape.figures; ++figure) {
        // The row is tested first because a figure with only a column stands on no square yet.
        if (d.placement[figure].labelled_row != 0 && placed_square(d, figure) == square)
          cleared = true;
        if (solution_shown && hidden_square(d.game, figure) == square) cleared = true;
      }
      // The comparison works both ways: it catches a piece whose square was not cleared and a
      // cleared square where nothing stands.
      FUZZ_EXPECT(square_cleared(d.game, square) == cleared,
                  "square (" << column << ", " << row << ") is "
                             << (cleared ? "not cleared, though a piece stands there"
                                         : "cleared, though no piece stands there"));
    }
  }
}

// A fresh program with its own random source for the puzzles, so that a run is the same
// every time and its puzzles differ even within one clock second.
std::uint64_t puzzle_random_state = 0;

// The state only moves by a fixed step and the mixing is done on a copy, so any seed works, 0
// included. The caller owns the state, which keeps the puzzles' numbers and SeededChoices' numbers
// in separate sequences.
std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The shift leaves 53 bits, which a double holds exactly, and the factor 2^-53 scales them to at
// least 0 and below 1. The largest result is 1 - 2^-53, so 1 itself never comes out.
double puzzle_random_unit() {
  return static_cast<double>(splitmix64(puzzle_random_state) >> 11) * 0x1.0p-53;
}

// The run in progress, reached by the feeder.
struct Run {
  Run(ChoiceSource& choices, std::uint64_t limit) : source(choices), key_limit(limit) {}
  // Held by reference, so the source has to outlive the run.
  ChoiceSource& source;
  std::uint64_t key_limit;
  FuzzStats stats{};
  Dialogue dialogue{};
  bool solving = false;              // this puzzle's keys follow the hidden placement
  std::deque<std::string> in_queue;  // keys pushed since the last wait, as the queue holds them
  std::vector<std::string> history;  // keys the program consumed since it started
  // Kept apart from puzzle_random_state, which moves on with every number drawn, so that a report
  // can still name the seed the puzzles started from.
  std::uint64_t puzzle_seed = 0;
  std::mutex history_mutex;  // the hang watchdog reads the history from its thread
  // Goes up by one at every wait. The watchdog only looks at whether it has changed.
  std::atomic<std::uint64_t> progress{0};
};

// Takes history_mutex, which is not recursive, so a caller must not hold it already.
std::string describe(Run& run) {
  std::lock_guard lock(run.history_mutex);
  std::ostringstream out;
  out << "\n  at the " << phase_name(run.dialogue.phase) << " of "
      << variant_name(run.dialogue.game) << ", after " << run.stats.keys
      << " keys of the run, in program " << run.stats.programs << " (its puzzles from seed "
      << run.puzzle_seed << ")";
  constexpr std::size_t shown = 400;
  out << "\n  keys since that program started (" << run.history.size() << "):";
  // Only the last 400 keys are printed: with 1000 in the history, the list starts at index 600 and
  // says that 600 came earlier.
  const std::size_t first = run.history.size() > shown ? run.history.size() - shown : 0;
  if (first > 0) out << " ... (" << first << " earlier)";
  for (std::size_t i = first; i < run.history.size(); ++i) out << ' ' << quoted(run.history[i]);
  if (!run.in_queue.empty()) {
    out << "\n  keys still queued or just taken:";
    for (const std::string& key : run.in_queue) out << ' ' << quoted(key);
  }
  return out.str();
}

// Row 10 is typed as 0, the same reading that step gives the key.
char row_digit(int labelled_row) {
  return labelled_row == 10 ? '0' : static_cast<char>('0' + labelled_row);
}

// The key that brings this step of the dialogue closer to the hidden placement.
std::string right_key(const Dialogue& d) {
  // Reads the dialogue it is given rather than the run's, so that it also works on the copy that
  // give_keys moves ahead in a burst. choose_key calls it only in the three play phases.
  switch (d.phase) {
    case Phase::Figure:
      // The figure prompt only comes back while some figure is unplaced, so the loop finds one. A
      // column of 0 is enough to tell, since a figure with a column gets its row before this
      // prompt returns.
      for (int figure = 1; figure <= board_shape(d.game).figures; ++figure)
        if (d.placement[figure].column == 0) return std::string(1, static_cast<char>('0' + figure));
      return "1";
    case Phase::Column:
      return std::string(1, static_cast<char>('A' + hidden_square(d.game, d.selected).column - 1));
    case Phase::Row:
      // The hidden row is a grid row, but the player types labels, so it is converted back before
      // it becomes a digit.
      return std::string(
          1, row_digit(grid_row_to_label_row(d.game, hidden_square(d.game, d.selected).row)));
    default: return "1";
  }
}

// A key of the kind the phase acts on, sometimes just outside its range.
std::string likely_key(ChoiceSource& source, const Dialogue& d) {
  const BoardShape& shape = board_shape(d.game);
  switch (d.phase) {
    case Phase::Menu: return std::string(1, static_cast<char>('1' + source.next(4)));
    // Gives 0 to 6; on a board with five figures both ends fall outside the range.
    case Phase::Figure: return std::string(1, static_cast<char>('0' + source.next(7)));
    case Phase::Column: {
      const char base = source.next(2) == 0 ? 'a' : 'A';
      return std::string(1, static_cast<char>(base + source.next(shape.columns + 2)));
    }
    case Phase::Row: return std::string(1, static_cast<char>('0' + source.next(10)));
    // At the verdict any key that is not empty moves on, so any byte will do. The copy used for a
    // burst may also have reached its end, where keys have no effect.
    default: return std::string(1, static_cast<char>(source.next(256)));
  }
}

// One key, biased so that play gets deep: mostly what the dialogue waits for, some of every
// other kind of key.
std::string choose_key(Run& run, const Dialogue& d) {
  ChoiceSource& source = run.source;
  // Out of 200 values, 2 give Esc, 8 Enter, 16 an arbitrary byte, 6 a two-character key, 6 an
  // empty key, and the remaining 162 a key that suits the phase.
  const std::uint32_t r = source.next(200);
  if (r < 2) return std::string(escape_key);
  if (r < 10) return std::string(enter_key);
  if (r < 26) return std::string(1, static_cast<char>(source.next(256)));
  // The braces build a string of two characters, the first of them zero. With parentheses, the
  // zero would be read as a length.
  if (r < 32) return std::string{'\0', static_cast<char>(source.next(256))};
  if (r < 38) return std::string{};
  // One key in ten strays from the solution even while solving, so these puzzles also meet wrong
  // or ignored keys on the way.
  if (run.solving && is_play(d.phase) && source.next(10) != 0) return right_key(d);
  return likely_key(source, d);
}

void push(Run& run, std::string key) {
  // Mirrors a full queue by dropping the oldest key before the new one is added. If the program's
  // queue dropped a different number, the count check below would fail.
  if (run.in_queue.size() == key_queue_capacity) {
    run.in_queue.pop_front();
    ++run.stats.dropped;
  }
  run.in_queue.push_back(key);
  push_key(std::move(key));
  ++run.stats.keys;
  FUZZ_EXPECT(key_queue.count == run.in_queue.size(),
              "the key queue holds " << key_queue.count << " keys where " << run.in_queue.size()
                                     << " were pushed and kept");
}

// The program consumed the oldest `count` keys given since the last wait: the model follows.
void consume(Run& run, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Tested before the key leaves in_queue, so the report can still list it among the keys just
    // taken.
    FUZZ_EXPECT(run.dialogue.phase != Phase::Ended,
                "the program took key " << quoted(run.in_queue.front())
                                        << " after an Esc that should have ended it");
    const std::string key = std::move(run.in_queue.front());
    run.in_queue.pop_front();
    const Phase before = run.dialogue.phase;
    step(run.dialogue, key, run.stats);
    // Decided once, when a puzzle starts: about 40 in 100 are played towards the hidden placement.
    // Random play alone would rarely put every figure on its square.
    if (before == Phase::Menu && run.dialogue.phase == Phase::Figure)
      run.solving = run.source.next(100) < 40;
    // Held only while the list changes, because adding a key may move the storage that the
    // watchdog's thread is reading.
    std::lock_guard lock(run.history_mutex);
    run.history.push_back(key);
  }
}

void give_keys(Run& run) {
  if (run.stats.keys >= run.key_limit || !run.source.has_more()) return;  // ends the run
  if (run.source.next(100) != 0) {
    push(run, choose_key(run, run.dialogue));
    return;
  }
  // A burst longer than the queue: the oldest keys are pushed out, the rest are taken in order.
  ++run.stats.bursts;
  // The real model moves only when the program takes keys, so a copy runs ahead to keep later keys
  // of the burst fitting their phase. Its counts go to scratch; consume counts the keys that are
  // really taken.
  Dialogue ahead = run.dialogue;
  FuzzStats scratch;
  // The queue is empty at a wait, so capacity + 1 to capacity + 25 keys push out between 1 and 25
  // of the oldest.
  const std::uint32_t length = key_queue_capacity + 1 + run.source.next(25);
  for (std::uint32_t i = 0; i < length; ++i) {
    std::string key = choose_key(run, ahead);
    step(ahead, key, scratch);
    push(run, std::move(key));
  }
}

// The order matters: the model first takes the keys the program has read, then the state is
// compared with it, and only then do new keys go in. Checking after giving keys would find the
// queue filled.
void on_wait(Run& run) {
  run.progress.fetch_add(1, std::memory_order_relaxed);
  consume(run, run.in_queue.size());
  check_state(run.dialogue, run.stats);
  give_keys(run);
}

void start_program_in_run(Run& run) {
  start_fresh_program();
  ++run.stats.programs;
  // Two draws of 16 bits make a 32-bit seed, which costs a fuzzer's input four bytes for each
  // program started.
  run.puzzle_seed = run.source.next(65536) | std::uint64_t{run.source.next(65536)} << 16;
  puzzle_random_state = run.puzzle_seed;
  scripted_random_unit = puzzle_random_unit;
  run.dialogue = Dialogue{};
  run.solving = false;
  run.in_queue.clear();
  {
    std::lock_guard lock(run.history_mutex);
    run.history.clear();
  }
  // The feeder holds a reference to the run, so run_key_stream resets it before the run goes out
  // of scope.
  headless_feeder = [&run] { on_wait(run); };
}

void program_ended(Run& run, const ProgramEnded& ended) {
  FUZZ_EXPECT(ended.status == 0, "the program ended with status " << ended.status);
  // The keys left in the queue were never taken; the last one taken ended the program.
  consume(run, run.in_queue.size() - key_queue.count);
  FUZZ_EXPECT(run.dialogue.phase == Phase::Ended, "the program ended at the "
                                                      << phase_name(run.dialogue.phase)
                                                      << ", where no key ends it");
  FUZZ_EXPECT(!headless_open, "the program ended without handing the display back");
}

// Aborts with the keys so far when the program stops asking for keys: it hangs.
class Watchdog {
 public:
  // With 0 seconds no thread is started, and the destructor has nothing to join.
  Watchdog(Run& run, int seconds) : run_(run), seconds_(seconds) {
    if (seconds_ > 0) thread_ = std::thread([this] { watch(); });
  }
  ~Watchdog() {
    {
      // done_ changes under the mutex so that watch cannot test it and then miss the wake-up. The
      // lock is released before the join, since watch needs it to return.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    std::uint64_t seen = run_.progress.load();
    // The wait gives false when the time runs out without done_. Progress is compared once per
    // period, so a hang is noticed between one and two periods after the last wait.
    while (!woken_.wait_for(lock, std::chrono::seconds(seconds_), [this] { return done_; })) {
      const std::uint64_t now = run_.progress.load();
      if (now == seen) {
        std::fprintf(stderr, "kerval asked for no key in %d s: it hangs%s\n", seconds_,
                     describe(run_).c_str());
        // The program's thread is stuck and cannot be made to throw from here, so the whole
        // process ends.
        std::abort();
      }
      seen = now;
    }
  }

  Run& run_;
  int seconds_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace

std::uint32_t SeededChoices::next(std::uint32_t bound) {
  // Takes the upper half of the 64-bit number. The bound must be at least 1, as it is the divisor.
  return static_cast<std::uint32_t>((splitmix64(state_) >> 32) % bound);
}

// Bytes 1 and 2 with a bound of 65536 give 258; a byte of 210 with a bound of 200 gives 10. Past
// the end of the input zeros are read, so a choice begun near the end still completes.
std::uint32_t ByteChoices::next(std::uint32_t bound) {
  std::uint32_t value = 0;
  for (int i = 0; i < (bound > 256 ? 2 : 1); ++i)
    value = value << 8 | (position_ < size_ ? data_[position_++] : 0);
  return value % bound;
}

// Esc and Enter at a puzzle's three prompts: Enter shows the solution at each; Esc leaves the
// puzzle at the figure prompt and ends the program at the column's or the row's. Whether the
// key was one of them.
bool take_esc_or_enter(Dialogue& d, const std::string& key, FuzzStats& stats) {
  if (key == enter_key) {
    d.revealed = true;
    ++stats.reveals;
  } else if (key == escape_key && d.phase == Phase::Figure) {
    end_puzzle(d);
    ++stats.figure_escapes;
  } else if (key == escape_key) {
    d.phase = Phase::Ended;
    ++stats.prompt_exits;
  } else {
    return false;
  }
  return true;
}

void step(Dialogue& d, const std::string& key, FuzzStats& stats) {
  const BoardShape& shape = board_shape(d.game);
  const char c = key.size() == 1 ? key[0] : '\xff';
  switch (d.phase) {
    case Phase::Menu:
      if (key == escape_key) {
        d.phase = Phase::Ended;
        ++stats.menu_exits;
      } else if (c >= '1' && c <= '4') {
        d = Dialogue{};
        d.phase = Phase::Figure;
        d.game = all_variants[c - '1'];
        ++stats.puzzles[c - '1'];
      }
      return;
    case Phase::Figure:
      if (take_esc_or_enter(d, key, stats)) return;
      if (c >= '1' && c < '1' + shape.figures && d.placement[c - '0'].column == 0) {
        d.selected = c - '0';
        d.phase = Phase::Column;
      }
      return;
    case Phase::Column:
      if (take_esc_or_enter(d, key, stats)) return;
      if (const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
          upper >= 'A' && upper < 'A' + shape.columns) {
        d.placement[d.selected].column = upper - 'A' + 1;
        d.phase = Phase::Row;
      }
      return;
    case Phase::Row:
      if (take_esc_or_enter(d, key, stats)) return;
      if ((c >= '1' && c <= '9' && c - '0' <= shape.rows) || (c == '0' && shape.rows == 10)) {
        d.placement[d.selected].labelled_row = c == '0' ? 10 : c - '0';
        ++stats.placed;
        d.phase = all_placed(d) ? Phase::Verdict : Phase::Figure;
      }
      return;
    case Phase::Verdict:
      if (!key.empty()) end_puzzle(d);
      return;
    case Phase::Ended: return;
  }
}

void check_state(Dialogue& d, FuzzStats& stats) {
  ++stats.waits;
  FUZZ_EXPECT(d.phase != Phase::Ended, "the program waits for a key after an Esc that ends it");
  check_platform();
  if (d.phase == Phase::Menu) {
    check_menu(d);
    // The second argument makes no difference on the menu, where icon_colour has to be 7 either
    // way.
    check_colour_settings(d, true);
  } else {
    check_puzzle(d, stats);
  }
}

FuzzStats run_key_stream(ChoiceSource& source, std::uint64_t key_limit, int hang_seconds) {
  Run run(source, key_limit);
  // Declared after the run, so it is destroyed first and its thread has ended before the run it
  // reads goes away.
  Watchdog watchdog(run, hang_seconds);
  try {
    for (;;) {
      start_program_in_run(run);
      try {
        run_program();
      } catch (const ProgramEnded& ended) {
        // A fault thrown in here leaves the inner handler and is caught by the outer one, which
        // adds the keys. Otherwise the loop starts another program until the limit is reached or
        // the source is empty.
        program_ended(run, ended);
        if (run.stats.keys >= key_limit || !source.has_more()) break;
      }
    }
  } catch (const ScriptExhausted&) {
    // The feeder gave no more keys: the run is over.
  } catch (StateFault& fault) {
    headless_feeder = nullptr;
    // Caught by reference, so the rethrown fault carries the longer message.
    fault.message += describe(run);
    throw;
  } catch (const std::exception& error) {
    headless_feeder = nullptr;
    // Other exceptions are turned into a StateFault, so the caller has one type to handle and gets
    // the keys with it.
    throw StateFault{std::string("the program threw: ") + error.what() + describe(run)};
  }
  headless_feeder = nullptr;
  scripted_random_unit = nullptr;
  return run.stats;
}

std::string quoted(const std::string& key) {
  std::string out = "\"";
  for (const char c : key) {
    // Made unsigned so that bytes from 128 up are not negative when printed in octal. Esc, 27,
    // comes out as \033.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      out += c;
    } else {
      // Three octal digits always, so that a following digit is not read into the escape.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    }
  }
  return out + '"';
}

}  // namespace kerval::fuzz
