#pragma once
// The sound service of headless runs: plays nothing, keeps the same state a real mixer would, and
// records every call with the frame it came in, so tests can check what the game made heard. It
// keeps the recent events only (at least the last Keep() of them), so a long run's memory stays
// flat.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipInfo.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/VoiceLedger.h"

namespace engine::audio {

enum class AudioEventKind {
  LoadClip,
  CreateSource,
  DestroySource,
  PlayOneShot,
  Play,
  Stop,
  SetVolume,
  SetPaused,
  InterfaceSound,
};

struct AudioEvent {
  int frame = 0;
  AudioEventKind kind = AudioEventKind::Play;
  SourceId source = kNoSource;
  std::string clip;   // asset path; empty when the call named no clip
  bool loop = false;  // Play only
  float value = 0;    // SetVolume: the clamped volume; SetPaused: 1 or 0
};

// One line per event, e.g. "12 oneshot 2 sounds/brick.wav", "3 play 1 sounds/theme.wav loop",
// "40 stop 2", "41 volume 0", "50 pause 1", "52 interface sounds/click.wav".
std::string Describe(const AudioEvent& event);

class RecordingAudio : public AudioDevice {
 public:
  // Clips are names only and play until stopped; no file is read.
  RecordingAudio() = default;
  // Clips are read from the assets root for their length (one-shots run out after it through
  // Update); a clip that cannot be read throws, as on a real device, and so does one that `check`
  // (given the clip's file) refuses: the app has the window's mixer's rules checked there.
  explicit RecordingAudio(std::string assetsRoot, ClipCheck check = {});

  // The frame number stamped on the events that follow.
  void SetFrame(int frame) { frame_ = frame; }
  int Frame() const { return frame_; }
  const std::vector<AudioEvent>& Events() const { return events_; }
  // The events of one frame, in call order.
  std::vector<AudioEvent> EventsAt(int frame) const;
  // Describe() of the play, stop, volume and pause events (loads and sources left out), optionally
  // of one frame only (frame < 0: all).
  std::vector<std::string> SoundLog(int frame = -1) const;
  void ClearEvents() { events_.clear(); }
  // How many of the latest events are kept at least (older ones are let go in batches), and how
  // many have been let go so far.
  void SetKeep(size_t events) { keep_ = events > 0 ? events : 1; }
  size_t Keep() const { return keep_; }
  size_t DroppedEvents() const { return dropped_; }
  // Asset paths of the voices sounding on the source: main voice first, then one-shots.
  std::vector<std::string> Sounding(SourceId source) const;

  ClipId LoadClip(const std::string& assetPath) override;
  double ClipDuration(ClipId clip) const override { return clips_.Duration(clip); }
  const std::string& ClipPath(ClipId clip) const override { return clips_.Path(clip); }
  SourceId CreateSource() override;
  void DestroySource(SourceId source) override;
  void PlayOneShot(SourceId source, ClipId clip) override;
  void Play(SourceId source, ClipId clip, bool loop) override;
  void PlayInterfaceSound(ClipId clip) override;
  void StopSource(SourceId source) override;
  bool IsPlaying(SourceId source) const override { return voices_.IsPlaying(source); }
  void SetMasterVolume(float volume) override;
  float MasterVolume() const override { return volume_; }
  void SetPaused(bool paused) override;
  bool Paused() const override { return voices_.Paused(); }
  void Update(double realSeconds) override { voices_.Advance(realSeconds); }

 private:
  void Record(AudioEventKind kind, SourceId source, ClipId clip = kNoClip, bool loop = false,
              float value = 0);

  std::string assetsRoot_;
  bool readsFiles_ = false;
  ClipCheck check_;
  ClipLibrary clips_;
  VoiceLedger voices_;
  float volume_ = 1;
  int frame_ = 0;
  std::vector<AudioEvent> events_;
  // Far more than any test looks back over (a few thousand frames of sound calls).
  size_t keep_ = 1 << 16;
  size_t dropped_ = 0;
};

}  // namespace engine::audio
