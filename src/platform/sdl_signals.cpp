// End signals as SDL quit events: a thread of its own waits for them with sigwait, so nothing
// runs inside a signal handler and the quit event wakes SDL_WaitEvent like any other event.
#include "sdl_signals.hpp"

#include <SDL.h>
#include <pthread.h>

#include <csignal>
#include <thread>

namespace kerval {

void post_quit_on_end_signals() {
  sigset_t end_signals;
  sigemptyset(&end_signals);
  sigaddset(&end_signals, SIGINT);
  sigaddset(&end_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &end_signals, nullptr);
  // SDL's own handlers would only set a flag that its wait does not look at.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::thread([end_signals] {
    for (int signal = 0; sigwait(&end_signals, &signal) == 0;) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      // Before SDL_Init has finished the queue takes nothing yet: try again shortly.
      while (SDL_PushEvent(&quit) < 0) SDL_Delay(10);
    }
  }).detach();
}

}  // namespace kerval
