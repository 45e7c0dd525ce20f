// SIGINT and SIGTERM reach the SDL window as a quit event, so they end a program that waits.
#pragma once

namespace kerval {

// Blocks SIGINT and SIGTERM in this thread and every thread made after it, and starts the one
// thread that waits for them and posts SDL_QUIT, which wakes the event wait at once. Call it
// before SDL_Init, so that SDL's own threads never take the signals either.
void post_quit_on_end_signals();

}  // namespace kerval
