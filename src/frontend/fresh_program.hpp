// A fresh program inside a running process, for the tests and tools that start it many times.
#pragma once

namespace kerval {

// Puts every subsystem back as a new process has it (the headless platform with its screen,
// keys, script and seed, the board model, the pen) and then starts the program as main does,
// up to the menu: colour settings and square numbers. Needs the headless backend.
void start_fresh_program();

}  // namespace kerval
