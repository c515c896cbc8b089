#pragma once
// The sound service on SDL2_mixer. Each source is a channel group, so stopping a source halts its
// group; one-shots take any free channel and join the group. When no audio device can be opened
// the service carries on silently with the same state, so the game never depends on a sound card.
// It is silent until Open(): a window opens the device once its first frame is on screen, and
// what sounds by then goes on from there on the device.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/VoiceLedger.h"

struct Mix_Chunk;

namespace engine::sdl {

struct Mixer;

class SdlAudio : public audio::AudioDevice {
 public:
  explicit SdlAudio(std::string assetsRoot);
  // Loads the mixer and opens the device (once; later calls do nothing): clips loaded so far are
  // loaded into it and the voices sounding start on it. Throws std::runtime_error for a clip that
  // will not load there, as LoadClip does.
  void Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when no device opened and the service runs silently.
  bool Sounding() const { return open_; }
  // How many voices of the source are sounding (paused ones included).
  int VoiceCount(audio::SourceId source) const;
  // Whether any voice sounds on the device now, not held by the pause: while none does, the
  // device's output is silence, and a page at rest may stop its sound from running.
  bool Audible() const;

  audio::ClipId LoadClip(const std::string& assetPath) override;
  double ClipDuration(audio::ClipId clip) const override { return clips_.Duration(clip); }
  const std::string& ClipPath(audio::ClipId clip) const override { return clips_.Path(clip); }
  audio::SourceId CreateSource() override;
  void DestroySource(audio::SourceId source) override;
  void PlayOneShot(audio::SourceId source, audio::ClipId clip) override;
  void Play(audio::SourceId source, audio::ClipId clip, bool loop) override;
  void PlayInterfaceSound(audio::ClipId clip) override;
  void StopSource(audio::SourceId source) override;
  bool IsPlaying(audio::SourceId source) const override;
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return volume_; }
  void SetPaused(bool paused) override;
  bool Paused() const override { return paused_; }
  void Update(double realSeconds) override;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const;
  };
  // Who last started a voice on a mixer channel; a channel is reused once its voice has ended.
  struct ChannelUse {
    audio::SourceId source = audio::kNoSource;
    bool main = false;
  };

  // Starts the chunk on a free channel of the source's group; the channel or -1.
  // A voice that is not `pausable` goes on through the listener's pause.
  int Start(audio::SourceId source, audio::ClipId clip, bool loop, bool main, bool pausable = true);
  int FreeChannel();
  void ApplyVolume();

  // Loads the clip into the mixer (its chunk at clip - 1); its length in seconds.
  double LoadChunk(const std::string& assetPath);

  std::string assetsRoot_;
  const Mixer* mixer_ = nullptr;  // SDL_mixer's functions, once it is loaded
  bool tried_ = false;            // Open() has run
  bool open_ = false;
  bool initedAudio_ = false;
  audio::ClipLibrary clips_;
  std::vector<std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // chunk of clip n at n - 1
  audio::VoiceLedger ledger_;  // the sources; their voices too when silent
  std::vector<ChannelUse> channels_;
  std::map<audio::SourceId, int> mainChannel_;
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace engine::sdl
