// Starting SDL's video on a real display, or ending with a clear message where there is none.
#pragma once

namespace kerval {

// Initialises SDL's video on the driver SDL_VIDEODRIVER names, else on the first real display
// that answers: Wayland first where a Wayland display is named (its own driver scales crisply
// on HiDPI outputs), X11 after it. SDL's offscreen and dummy drivers, its fallbacks when no
// display answers, are never chosen for the user: without a display the program says so in
// one line on standard error and ends with status 1.
void start_video();

}  // namespace kerval
