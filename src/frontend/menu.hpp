// The main menu: start-up and the endless menu loop.
#pragma once

#include <string>
#include <vector>

#include "frontend/game_screens.hpp"

namespace kerval {

// Once at start: the colour settings, the square-number tables, and the routines the platform
// calls back (a pointer press, the description of the screen).
void start_program();

// What the menu says of its keys, line by line, as it shows it.
std::vector<std::string> menu_key_lines();

// Draws the whole menu screen from nothing: the first part of a pass, before it waits for a key.
void draw_menu();

// One menu pass: draws the menu, then polls until a game key or Esc and acts on it.
void run_menu_pass();

// Start-up, then menu passes for ever; the program ends only through end_program.
[[noreturn]] void run_program();

}  // namespace kerval
