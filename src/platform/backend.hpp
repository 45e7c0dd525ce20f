// What a backend provides: the screen shown somewhere and keys read from somewhere. The SDL
// window and the headless one used by tests and tools implement the same procedures; each
// executable links exactly one of them.
#pragma once

namespace kerval {

// Opens the display if it is not open yet (called by set_graphics_mode).
void backend_open();

// Shows the screen if it changed since it was last shown.
void backend_present();

// Moves whatever input has arrived into the key queue; handles window events.
void backend_pump_events();

// Blocks until an input event arrives, with no timer of its own: a program at rest does not wake.
void backend_wait_for_event();

// Hands the display back and ends the program with status 0.
[[noreturn]] void backend_end_program();

}  // namespace kerval
