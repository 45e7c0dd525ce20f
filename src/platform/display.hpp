// Entering the screen, clearing it and ending the program.
#pragma once

#include <string_view>

namespace kerval {

// The program's plain title: the window's from its start, the menu's title box, the title
// outside the screen whenever no puzzle is on.
inline constexpr std::string_view program_title = "Kerval generator";

// Whether the display opens in a window at the largest whole scale rather than full screen;
// set before the screen is first entered.
inline bool start_windowed = false;

// Enters the screen afresh: all pixels 0, cursor at row 1, column 1, text white on black.
// Waiting keys stay queued.
void set_graphics_mode();

// The screen and text as a freshly entered mode has them (the part of set_graphics_mode that
// is not the backend's): all pixels 0, text shadow empty, cursor at 1,1, white on black.
void reset_screen_and_text();

// All pixels to the text background colour; cursor to row 1, column 1.
void clear_screen();

// The title outside the screen (window title bar, page title); the screen itself is untouched.
void set_window_title(std::string_view title);

// Puts a text on the system's clipboard; false where there is none or it failed.
bool copy_to_clipboard(std::string_view text);

// The code of the puzzle now on, told outside the screen (standard output, the page's line
// under the canvas); empty when no puzzle is on.
void show_puzzle_code(std::string_view code);

// Refuses a bad start (command line, page address) with a message naming what is wrong: on
// the desktop one line on standard error and status 2, no window; on the page a notice, and
// the caller goes on as if started plain.
void refuse_start(std::string_view message);

// Hands the display back to the system and ends the process with exit status 0.
[[noreturn]] void end_program();

}  // namespace kerval
