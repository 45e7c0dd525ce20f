// Entering the screen, clearing it and ending the program.
#pragma once

namespace kerval {

// Whether the display opens in a window at the largest whole scale rather than full screen;
// set before the screen is first entered.
inline bool start_windowed = false;

// Enters the screen afresh: all pixels 0, cursor at row 1, column 1, text white on black.
// Waiting keys stay queued.
void set_graphics_mode();

// All pixels to the text background colour; cursor to row 1, column 1.
void clear_screen();

// Hands the display back to the system and ends the process with exit status 0.
[[noreturn]] void end_program();

}  // namespace kerval
