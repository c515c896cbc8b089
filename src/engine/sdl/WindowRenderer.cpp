/*
 * Picks the renderer a window gets by first asking the X server what it offers, then trying SDL's
 * renderers in order of preference. A failed software attempt on the first path is not final:
 * control falls through to the general list.
 */
#include "engine/sdl/WindowRenderer.h"

#include <SDL_syswm.h>

#include <initializer_list>

namespace engine::sdl {

bool OnlySoftwareOpenGl(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(FROSTPEAK_X11)
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // One extension present is enough to rule out software-only drawing.
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(info.info.x11.display, direct, &opcode, &event, &error)) return false;
  }
  return true;
#else
  (void)window;
  return false;
#endif
}

SDL_Renderer* MakeWindowRenderer(SDL_Window* window) {
  if (OnlySoftwareOpenGl(window)) {
    // The window's pixels in shared memory, where SDL would otherwise first make an OpenGL
    // context to learn whether to use one for them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE))
      return r;
  }
  // Vsync is given up before hardware drawing is; each entry keeps render-target support.
  const Uint32 attempts[] = {
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
      SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
  for (Uint32 flags : attempts) {
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags)) return r;
  }
  return nullptr;
}

}  // namespace engine::sdl
