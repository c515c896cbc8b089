/*
 * Brings SDL up with a temporary environment setting on X11 and reports whether it started.
 */
#include "engine/sdl/VideoStart.h"

#include <SDL.h>

#include <cstdlib>

namespace engine::sdl {

bool StartVideo() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // True only when this call set the variable, so a player's own value is never unset below.
  const bool emptyTable =
      !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
#endif
  const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (emptyTable) unsetenv("XCOMPOSEFILE");
#endif
  return started;
}

}  // namespace engine::sdl
