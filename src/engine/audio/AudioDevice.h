#pragma once
// The sound service as the game sees it: clips loaded from the assets, sources that play them, and
// the listener's master volume and pause. A source has one main voice (Play, used for music) and
// any number of overlapping one-shot voices (PlayOneShot, used for effects).
#include <string>

namespace engine::audio {

// Ids handed out by a device. 0 never names anything, so a default field reads as "none".
using ClipId = int;
using SourceId = int;
inline constexpr ClipId kNoClip = 0;
inline constexpr SourceId kNoSource = 0;

// A master volume brought into 0..1; NaN reads as silence.
inline float ClampVolume(float volume) {
  return volume > 0 ? (volume < 1 ? volume : 1.0f) : 0.0f;
}

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Loads "sounds/x.wav" (WAV or OGG) relative to the device's assets root. Loading the same path
  // again returns the same id. Throws std::runtime_error naming the path when it cannot be read.
  virtual ClipId LoadClip(const std::string& assetPath) = 0;
  // Length in seconds; 0 when unknown or for kNoClip.
  virtual double ClipDuration(ClipId clip) const = 0;
  // The asset path the clip was loaded from; empty for kNoClip or an unknown id.
  virtual const std::string& ClipPath(ClipId clip) const = 0;

  virtual SourceId CreateSource() = 0;
  // Stops what the source plays and forgets it; later calls with its id do nothing.
  virtual void DestroySource(SourceId source) = 0;

  // Plays the clip once on the source, overlapping whatever the source is already playing.
  virtual void PlayOneShot(SourceId source, ClipId clip) = 0;
  // Plays the clip from its start as the source's main voice, replacing what that voice played;
  // one-shots on the source keep sounding.
  virtual void Play(SourceId source, ClipId clip, bool loop) = 0;
  // Plays the clip once on the interface's own voice (button clicks): it belongs to no source and
  // so to no scene, and the listener's pause does not hold it; the volume applies.
  virtual void PlayInterfaceSound(ClipId clip) = 0;
  // Stops every voice of the source, one-shots included.
  virtual void StopSource(SourceId source) = 0;
  // True while any voice of the source sounds (a paused voice counts as sounding).
  virtual bool IsPlaying(SourceId source) const = 0;

  // The listener's volume, 0..1 (values outside are clamped); it applies to every source.
  virtual void SetMasterVolume(float volume) = 0;
  virtual float MasterVolume() const = 0;
  // The listener's pause: every voice holds where it is and resumes from there; voices started
  // while paused wait for the resume.
  virtual void SetPaused(bool paused) = 0;
  virtual bool Paused() const = 0;

  // Called once a frame with the real time that passed; devices that cannot hear their voices end
  // (headless, silent) use it to let one-shots run out.
  virtual void Update(double realSeconds) { (void)realSeconds; }
};

}  // namespace engine::audio
