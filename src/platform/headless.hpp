// The headless backend: no window; keys come from a script, and ending the program throws.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kerval {

// Thrown by end_program under the headless backend, so a test sees the exit and its status.
struct ProgramEnded {
  int status;
};

// Thrown when the program waits for a key and neither the script nor the feeder has one:
// a scripted run that forgot its last key ends instead of spinning for ever.
struct ScriptExhausted {};

// Keys handed to the program one at a time, each when it next waits with an empty queue.
inline std::deque<std::string> headless_script;

// Asked for more keys when the script is empty; it may push_key or fill the script. When it
// is unset, or leaves both empty, the wait throws ScriptExhausted.
inline std::function<void()> headless_feeder;

// How often the program asked to present a changed screen, and whether a display is open.
inline int headless_presents = 0;
inline bool headless_open = false;

// The window title last set, and every puzzle code told, in order ("" when the menu came back).
inline std::string headless_window_title;
inline std::vector<std::string> headless_puzzle_codes;

// What the last copy put on the clipboard.
inline std::string headless_clipboard;

// What refuse_start was last told; it then ends the run with status 2, as the desktop does.
inline std::string headless_refusal;

// The journal as lines in memory; while headless_journal_full is set nothing can be appended.
// Every journal warning and share text told, in order.
inline std::vector<std::string> headless_journal;
inline bool headless_journal_full = false;
inline std::vector<std::string> headless_journal_warnings;
inline std::vector<std::string> headless_share_texts;

// Puts the whole platform back as a fresh process has it: screen, text, keys, script, the
// random source and the clock it seeds from, the windowed start.
void reset_headless_platform();

}  // namespace kerval
