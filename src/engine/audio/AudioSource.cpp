/*
 * Ties a scene object's audio fields to the device held in the services. Entering the world
 * obtains a source id, the play calls pass that id on together with a clip resolved from its path,
 * and leaving the world gives the id back. With no device the calls do nothing, and the listener
 * reads as full volume and not paused.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Kinds.h"
#include "engine/core/Services.h"

namespace engine::audio {

namespace {

ClipId Load(AudioDevice& d, const AudioClipRef& c) {
  // Runs on each play, so it leans on LoadClip returning the same id for a path it already knows.
  return c.path.empty() ? kNoClip : d.LoadClip(c.path);
}

}  // namespace

void AudioSource::OnEnterWorld() {
  AudioDevice* d = services().audio;
  if (!d) return;
  // The id has to be stored before Play runs, because Play returns early while source_ is 0.
  source_ = static_cast<uint32_t>(d->CreateSource());
  if (playOnAwake) Play();
}

void AudioSource::OnLeaveWorld() {
  if (AudioDevice* d = services().audio) d->DestroySource(static_cast<SourceId>(source_));
  // Back to 0, so a later Play, PlayOneShot or Stop finds no source and returns.
  source_ = 0;
}

void AudioSource::Play() {
  AudioDevice* d = services().audio;
  if (!d || !source_ || clip.path.empty()) return;
  d->Play(static_cast<SourceId>(source_), Load(*d, clip), loop);
}

void AudioSource::PlayOneShot(const AudioClipRef& c) {
  AudioDevice* d = services().audio;
  if (!d || !source_ || c.path.empty()) return;
  d->PlayOneShot(static_cast<SourceId>(source_), Load(*d, c));
}

void AudioSource::Stop() {
  if (AudioDevice* d = services().audio; d && source_)
    d->StopSource(static_cast<SourceId>(source_));
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = services().audio;
  return d && source_ && d->IsPlaying(static_cast<SourceId>(source_));
}

float AudioListener::volume(const Services& s) {
  return s.audio ? s.audio->MasterVolume() : 1.0f;
}
void AudioListener::SetVolume(const Services& s, float v) {
  if (s.audio) s.audio->SetMasterVolume(v);
}
bool AudioListener::pause(const Services& s) {
  return s.audio && s.audio->Paused();
}
void AudioListener::SetPause(const Services& s, bool p) {
  if (s.audio) s.audio->SetPaused(p);
}

}  // namespace engine::audio

FP_REGISTER_KIND(engine::audio::AudioSource)
