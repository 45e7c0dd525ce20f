// End signals as SDL quit events: a thread of its own waits for them with sigwait, so nothing
// runs inside a signal handler and the quit event wakes SDL_WaitEvent like any other event.
// Should the program not have ended shortly after, the signal ends it the default way.
#include "platform/sdl_signals.hpp"

#include <SDL.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/standard_streams.hpp"
#include "platform/translation.hpp"

namespace kerval {

namespace {

// Set by exit() once the program has begun to end its own way.
std::atomic<bool> exit_begun = false;

// Waits for the end signals; each posts SDL_QUIT, and ends the process the signal's own way if
// the program has not begun to end within end_signal_grace (its main thread blocked for good
// in a call to a display that no longer answers, say).
void wait_for_end_signals(sigset_t end_signals) {
  for (int signal = 0; sigwait(&end_signals, &signal) == 0;) {
    const auto deadline = std::chrono::steady_clock::now() + end_signal_grace;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Before SDL_Init has finished the queue takes nothing yet: try again shortly.
    while (SDL_PushEvent(&quit) < 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_until(deadline);
    if (exit_begun) continue;
    std::signal(signal, SIG_DFL);
    sigset_t this_signal;
    sigemptyset(&this_signal);
    sigaddset(&this_signal, signal);
    pthread_sigmask(SIG_UNBLOCK, &this_signal, nullptr);
    std::raise(signal);
  }
}

}  // namespace

void post_quit_on_end_signals() {
  sigset_t end_signals;
  sigemptyset(&end_signals);
  sigaddset(&end_signals, SIGINT);
  sigaddset(&end_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &end_signals, nullptr);
  // SDL's own handlers would only set a flag that its wait does not look at.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::atexit([] { exit_begun = true; });
  try {
    std::thread(wait_for_end_signals, end_signals).detach();
  } catch (const std::system_error& error) {
    tell_error(fill(tr("cannot start the thread that waits for SIGINT and SIGTERM: %s"),
                    {error.code().message()}));
    std::exit(1);
  }
}

}  // namespace kerval
