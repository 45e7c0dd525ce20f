// Asking the terminal what it can show: its primary device attributes (sixel), the kitty
// graphics query, its size in pixels and its largest sixel image, read back with a deadline.
#pragma once

#include <string_view>

namespace kerval {

// What the terminal's replies said.
struct TerminalAnswers {
  bool answered = false;  // the device attributes came back, so every earlier reply did too
  bool sixel = false;     // the device attributes name sixel graphics (attribute 4)
  bool kitty = false;     // the kitty graphics query was answered OK
  int pixel_width = 0;    // the text area in pixels, when the terminal told it; else 0
  int pixel_height = 0;
  int graphics_width = 0;  // the largest sixel image it draws, when it told it; else 0
  int graphics_height = 0;
};

// Every number of a reply is held at or below this; a larger one is no answer.
inline constexpr int largest_answer = 1000000;

// The queries, in the order the replies are read: the kitty query and the size first, the
// device attributes last (every terminal answers those, and in order).
inline constexpr std::string_view terminal_queries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[14t"
    "\x1b[c";

// The same without the kitty query, for a terminal multiplexer: it does not pass the query on,
// and some show it as the pane's title.
inline constexpr std::string_view multiplexer_queries =
    "\x1b[14t"
    "\x1b[c";

// Asked of a terminal that has sixel graphics: the largest image it ever draws (xterm refuses a
// larger one whole; its maximum, not the current limit, which is the window's size at start),
// then the device attributes again, which say every answer is in.
inline constexpr std::string_view sixel_geometry_queries =
    "\x1b[?2;4;0S"
    "\x1b[c";

// Reads the replies found in what the terminal sent so far.
TerminalAnswers read_terminal_answers(std::string_view replies);

}  // namespace kerval
