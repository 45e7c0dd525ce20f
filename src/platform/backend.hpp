// Every procedure a backend supplies: these, and the journal's storage in
// platform/journal_storage.hpp. The backends are the desktop's (the SDL window or the terminal,
// chosen at start), the browser page's and the headless one of tests and tools; each executable
// links exactly one. A backend hands keys to the key queue (platform/keyboard.hpp) and presses to
// pointer_pressed (platform/pointer_input.hpp), which the layers above set.
#pragma once

#include <string_view>

#include "platform/journal_storage.hpp"

namespace kerval {

// Opens the display if it is not open yet (called by set_graphics_mode).
void backend_open();

// Shows the screen if it changed since it was last shown.
void backend_present();

// Moves whatever input has arrived into the key queue; handles window events.
void backend_pump_events();

// Blocks until an input event arrives, with no timer of its own: a program at rest does not wake.
void backend_wait_for_event();

// Sets the title shown outside the screen: the window's title bar, the page's title.
void backend_set_window_title(std::string_view title);

// Puts a text on the system's clipboard, where the desktop's paste finds it. False where the
// backend has no clipboard to give it (the terminal; the page, whose Share button copies) or
// it could not be put there.
bool backend_copy_to_clipboard(std::string_view text);

// Tells the code of the puzzle on the screen outside the screen, so that it can be passed on:
// one line on standard output, or the line under the page's canvas. Empty: no puzzle is on.
void backend_show_puzzle_code(std::string_view code);

// Refuses what the program was started with, before the display opens: the desktop prints
// "kerval: MESSAGE (try 'kerval --help')" on standard error and ends with status 2; the page
// shows the message beside the canvas and returns.
void backend_refuse_start(std::string_view message);

// Hands the display back and ends the program with status 0.
[[noreturn]] void backend_end_program();

}  // namespace kerval
