/*
 * Fills one table of SDL_mixer function pointers, by plain address in the web build and elsewhere
 * by opening the shared library and looking up each name.
 */
#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>

namespace engine::sdl {
namespace {

const Mixer* Find() {
  static Mixer mixer;
#ifdef __EMSCRIPTEN__
#define FP_MIXER_BIND(name) mixer.name = &::name;
#else
#ifdef __ANDROID__
  void* library = SDL_LoadObject("libSDL2_mixer.so");
#else
  void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
#endif
  if (!library) return nullptr;
// One missing name ends the lookup with null, so callers never receive a half-filled table.
#define FP_MIXER_BIND(name)                                                              \
  mixer.name = reinterpret_cast<decltype(mixer.name)>(SDL_LoadFunction(library, #name)); \
  if (!mixer.name) return nullptr;
#endif
  FP_MIXER_FUNCTIONS(FP_MIXER_BIND)
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  FP_MIXER_BIND(Mix_MasterVolume)
#endif
#undef FP_MIXER_BIND
  return &mixer;
}

}  // namespace

const Mixer* LoadMixer() {
  // The first outcome is kept, null included, so a failed load is not tried again.
  static const Mixer* mixer = Find();
  return mixer;
}

}  // namespace engine::sdl
