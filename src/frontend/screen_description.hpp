// The screen described in words for the text view: what the menu or the puzzle shows now.
#pragma once

namespace kerval {

// Writes text_view and text_view_news from the program's state: the text layer, then at the
// menu the games and their keys, in a puzzle the echoed keys, the board's counts and pieces
// and the figures. The platform calls it (describe_screen) before a changed screen is shown.
void describe_program_screen();

}  // namespace kerval
