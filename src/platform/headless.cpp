// The headless backend for tests and tools.
#include "platform/headless.hpp"

#include "platform/backend.hpp"
#include "platform/clock.hpp"
#include "platform/display.hpp"
#include "platform/journal_storage.hpp"
#include "platform/keyboard.hpp"
#include "platform/random.hpp"
#include "platform/screen.hpp"
#include "platform/terminal_choice.hpp"
#include "platform/text.hpp"
#include "platform/text_view.hpp"
#include "platform/translation.hpp"

namespace kerval {

// Stands in for a display by keeping what the program shows or tells in headless_ variables, where
// a test can read it. Keys flow the other way: a wait moves one from headless_script into
// key_queue, asking headless_feeder first when the script is empty. Ending the program or refusing
// its start throws ProgramEnded, so control returns to the caller. This state is global and
// outlives a run until reset_headless_platform clears it.
void backend_open() { headless_open = true; }

void backend_present() {
  // Clearing the flag keeps a second call with nothing drawn in between from being counted.
  if (!screen_changed) return;
  screen_changed = false;
  ++headless_presents;
}

void backend_pump_events() {}

void backend_wait_for_event() {
  if (headless_script.empty() && headless_feeder) headless_feeder();
  if (!headless_script.empty()) {
    push_key(std::move(headless_script.front()));
    headless_script.pop_front();
    return;
  }
  // The feeder may have pushed keys straight into the queue and left the script empty, so only an
  // empty queue ends the run.
  if (key_queue.count == 0) throw ScriptExhausted{};
}

void backend_set_window_title(std::string_view title) { headless_window_title = title; }

void backend_show_puzzle_code(std::string_view code) { headless_puzzle_codes.emplace_back(code); }

bool backend_copy_to_clipboard(std::string_view text) {
  headless_clipboard = text;
  return true;
}

void backend_refuse_start(std::string_view message) {
  headless_refusal = message;
  throw ProgramEnded{2};
}

void backend_end_program() {
  headless_open = false;
  throw ProgramEnded{0};
}

std::size_t append_journal_lines(std::string_view lines) {
  if (headless_journal_full) {
    warn_about_journal(tr("results are not kept: the journal is full"));
    return 0;
  }
  std::size_t count = 0;
  for (; !lines.empty(); ++count) {
    // "a\nb" gives two entries: the last has no newline, so end is npos and the whole rest is
    // removed, as npos + 1 would wrap to 0 and the loop would never finish.
    const std::size_t end = lines.find('\n');
    headless_journal.emplace_back(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  return count;
}

void hold_journal() {}

void let_go_of_journal() {}

JournalText read_journal_text() {
  JournalText journal;
  // Lines are stored without their newline, so each gets it back here.
  for (const std::string& line : headless_journal) journal.text.append(line).append("\n");
  return journal;
}

std::string journal_place() { return "(memory)"; }

std::string journal_place_problem() { return {}; }

void warn_about_journal(std::string_view message) {
  headless_journal_warnings.emplace_back(message);
}

void show_share_text(std::string_view text) { headless_share_texts.emplace_back(text); }

void reset_headless_platform() {
  reset_screen_and_text();
  reset_text_view();
  key_queue = {};
  headless_script.clear();
  headless_feeder = nullptr;
  headless_presents = 0;
  headless_open = false;
  headless_window_title.clear();
  headless_clipboard.clear();
  copy_key_pressed = nullptr;
  headless_puzzle_codes.clear();
  headless_refusal.clear();
  headless_journal.clear();
  headless_journal_full = false;
  headless_journal_warnings.clear();
  headless_share_texts.clear();
  scripted_random_unit = nullptr;
  clock_source = system_clock_reading;
  random_state = unseeded_random_state;
  start_windowed = false;
  terminal_wanted = false;
  terminal_way = TerminalWay::Ask;
}

}  // namespace kerval
