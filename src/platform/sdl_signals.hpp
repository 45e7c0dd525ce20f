// SIGINT and SIGTERM reach the SDL window as a quit event, so they end a program that waits.
#pragma once

#include <chrono>

namespace kerval {

// How long an end signal leaves the program to end through its quit event before the signal
// ends it the default way.
inline constexpr std::chrono::milliseconds end_signal_grace{500};

// Blocks SIGINT and SIGTERM in this thread and every thread made after it, and starts the one
// thread that waits for them and posts SDL_QUIT, which wakes the event wait at once. Call it
// before SDL_Init, so that SDL's own threads never take the signals either. A thread that
// cannot be started ends the program with one line and status 1.
void post_quit_on_end_signals();

}  // namespace kerval
