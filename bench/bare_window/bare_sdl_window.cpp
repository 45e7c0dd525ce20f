// The floor of any SDL2 program that shows a 640x480 picture, measured beside the real window:
// a desktop full-screen window, SDL's software renderer without GL (where the video driver
// allows it), one streaming texture
// filled and presented once, then nothing but SDL_WaitEvent until Esc or a close.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char**) {
  if (argc > 1) {
    std::fputs("bare_sdl_window: takes no arguments; it shows its window until Esc\n", stderr);
    return 2;
  }
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
  };
  if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
    std::fputs("bare_sdl_window: no graphical display found; set DISPLAY or WAYLAND_DISPLAY\n",
               stderr);
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  // A driver that shows nothing, unless asked for, would wait for ever for an Esc none can type.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    std::fputs("bare_sdl_window: no graphical display found; set DISPLAY or WAYLAND_DISPLAY\n",
               stderr);
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                       SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  // Where the video driver has no framebuffer of its own (Wayland), whichever renderer works.
  if (window != nullptr && renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_Texture* texture = renderer != nullptr
                             ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STREAMING, 640, 480)
                             : nullptr;
  if (texture == nullptr) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  // The picture: all of it the yellow that the measurements look for.
  void* pixels = nullptr;
  int pitch = 0;
  SDL_LockTexture(texture, nullptr, &pixels, &pitch);
  for (int y = 0; y < 480; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
    for (int x = 0; x < 640; ++x) row[x] = 0xFFFFFF55u;
  }
  SDL_UnlockTexture(texture);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  for (SDL_Event event; SDL_WaitEvent(&event) == 1;) {
    if (event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) break;
  }
  SDL_Quit();
  return 0;
}
