#pragma once
// What each source would be playing on a device that produces no sound: its main voice and its
// one-shots, each with the time it has left. Headless and silent devices share it so they agree
// with a real mixer on what is sounding.
#include <map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class VoiceLedger {
 public:
  SourceId CreateSource();
  bool Has(SourceId source) const { return sources_.count(source) != 0; }
  void DestroySource(SourceId source) { sources_.erase(source); }

  // A length of 0 or less means unknown: such a voice sounds until it is stopped.
  void PlayOneShot(SourceId source, ClipId clip, double seconds);
  void Play(SourceId source, ClipId clip, double seconds, bool loop);
  void Stop(SourceId source);
  bool IsPlaying(SourceId source) const;
  // The clips sounding on the source: the main voice first, then the one-shots in start order.
  std::vector<ClipId> Sounding(SourceId source) const;
  // The same apart, for a device that takes the voices over: the main voice (kNoClip when none)
  // and whether it runs until stopped, and the one-shots in start order.
  struct Voices {
    ClipId main = kNoClip;
    bool mainEndless = false;
    std::vector<ClipId> oneShots;
  };
  Voices VoicesOf(SourceId source) const;
  // Every source, by id.
  std::vector<SourceId> Sources() const;

  void SetPaused(bool paused) { paused_ = paused; }
  bool Paused() const { return paused_; }
  // Lets voices run on by the given real time; nothing runs while paused.
  void Advance(double seconds);

 private:
  struct Voice {
    ClipId clip = kNoClip;
    double left = 0;
    bool endless = false;
  };
  struct Source {
    bool hasMain = false;
    Voice main;
    std::vector<Voice> oneShots;
  };
  static Voice MakeVoice(ClipId clip, double seconds, bool loop);

  std::map<SourceId, Source> sources_;  // ordered by id, so every walk over them is repeatable
  SourceId nextId_ = 1;
  bool paused_ = false;
};

}  // namespace engine::audio
