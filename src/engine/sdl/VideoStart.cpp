#include "engine/sdl/VideoStart.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::sdl {

bool StartVideo() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const bool emptyTable =
      !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
#endif
#if defined(__EMSCRIPTEN__)
  // A page's events come from its own handlers, which never run while a frame polls: no poll can
  // be kept going by them, and the sentinel SDL pushes into the queue at every poll (a clock read
  // and an event in and out, every frame) guards against nothing.
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
#endif
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (emptyTable) unsetenv("XCOMPOSEFILE");
#endif
  return started;
}

}  // namespace engine::sdl
