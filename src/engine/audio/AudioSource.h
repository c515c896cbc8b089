#pragma once
// An audio source on an object: plays its clip (optionally looping, e.g. music) and one-shot
// clips that overlap each other. Stop ends everything playing on this source.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::audio {

class AudioSource : public Component {
  FP_KIND(AudioSource)
 public:
  AudioClipRef clip;
  bool loop = false;
  bool playOnAwake = false;

  void Fields(FieldVisitor& v) override {
    v("clip", clip);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
  }

  void Play();  // the source's clip, from the start
  void PlayOneShot(const AudioClipRef& c);
  void Stop();
  bool isPlaying() const;
  void SetClip(const AudioClipRef& c) { clip = c; }

  void OnEnterWorld() override;
  void OnLeaveWorld() override;

 private:
  uint32_t source_ = 0;
};

// The listener: the global volume and pause of everything the game plays.
struct AudioListener {
  static float volume(const Services& s);
  static void SetVolume(const Services& s, float v);
  static bool pause(const Services& s);
  static void SetPause(const Services& s, bool p);
};

}  // namespace engine::audio
