// Entering the screen, clearing it and ending the program.
#pragma once

namespace kerval {

// Enters the screen afresh: all pixels 0, cursor at row 1, column 1, text white on black.
// Waiting keys stay queued.
void set_graphics_mode();

// The screen and text as a freshly entered mode has them (the part of set_graphics_mode that
// is not the backend's): all pixels 0, text shadow empty, cursor at 1,1, white on black.
void reset_screen_and_text();

// All pixels to the text background colour; cursor to row 1, column 1.
void clear_screen();

// Hands the display back to the system and ends the process with exit status 0.
[[noreturn]] void end_program();

}  // namespace kerval
