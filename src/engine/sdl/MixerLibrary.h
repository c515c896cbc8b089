#pragma once
// SDL_mixer's functions, found when the sound device is first opened. The library brings some
// sixty shared libraries of its own (decoders for a dozen formats, a synthesiser and what that
// needs); loaded with the program they cost the start-up about 7 ms before `main`, for a device
// that is opened once the first frame is on screen. The web build has the library linked in.
#include <SDL_mixer.h>

namespace engine::sdl {

// clang-format off
#define FP_MIXER_FUNCTIONS(X) \
  X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) \
  X(Mix_AllocateChannels) X(Mix_LoadWAV_RW) X(Mix_FreeChunk) X(Mix_PlayChannel) \
  X(Mix_Playing) X(Mix_Paused) X(Mix_Pause) X(Mix_Resume) X(Mix_HaltChannel) X(Mix_HaltGroup) \
  X(Mix_GroupChannel) X(Mix_GroupAvailable) X(Mix_GroupOldest) X(Mix_Volume)
// clang-format on

struct Mixer {
#define FP_MIXER_POINTER(name) decltype(&::name) name = nullptr;
  FP_MIXER_FUNCTIONS(FP_MIXER_POINTER)
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  FP_MIXER_POINTER(Mix_MasterVolume)
#endif
#undef FP_MIXER_POINTER
};

// The library's functions, looked up on the first call; null, with SDL's error set, when the
// library or one of them cannot be found.
const Mixer* LoadMixer();

}  // namespace engine::sdl
