// A fresh program inside a running process, for the tests and tools that start it many times.
#pragma once

namespace kerval {

// Puts every global back as a new process has it (the headless platform with its screen, keys,
// script, random source, text view and windowed start, the board model, the pen, the count of
// attempts, the puzzle seeds and opening puzzle, the dialogue's prompt, the echoed keys and the
// shown solution) and then starts the program as main does, up to the menu: colour settings
// (so the icons are no longer left dark grey by a revealed solution), square numbers and the
// screen's describer. Needs the headless backend. A global added to the program fails the
// test of this procedure until it is put back here.
void start_fresh_program();

}  // namespace kerval
