// The headless backend for tests and tools.
#include "headless.hpp"

#include "backend.hpp"
#include "keyboard.hpp"
#include "random.hpp"
#include "screen.hpp"
#include "text.hpp"

namespace kerval {

void backend_open() { headless_open = true; }

void backend_present() {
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
  if (key_queue.count == 0) throw ScriptExhausted{};
}

void backend_end_program() {
  headless_open = false;
  throw ProgramEnded{0};
}

void reset_headless_platform() {
  screen.fill(0);
  screen_changed = true;
  clear_text_shadow();
  cursor_row = 1;
  cursor_column = 1;
  text_foreground = 15;
  text_background = 0;
  clear_key_queue();
  headless_script.clear();
  headless_feeder = nullptr;
  headless_presents = 0;
  headless_open = false;
  scripted_random_unit = nullptr;
  seed_random(0);
}

}  // namespace kerval
