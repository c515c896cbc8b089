#include "engine/audio/RecordingAudio.h"

#include <cstdio>
#include <utility>

#include "engine/audio/ClipInfo.h"

namespace engine::audio {
namespace {

const char* KindWord(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::LoadClip:
      return "load";
    case AudioEventKind::CreateSource:
      return "create";
    case AudioEventKind::DestroySource:
      return "destroy";
    case AudioEventKind::PlayOneShot:
      return "oneshot";
    case AudioEventKind::Play:
      return "play";
    case AudioEventKind::Stop:
      return "stop";
    case AudioEventKind::SetVolume:
      return "volume";
    case AudioEventKind::SetPaused:
      return "pause";
    case AudioEventKind::InterfaceSound:
      return "interface";
  }
  return "?";
}

bool IsSoundEvent(AudioEventKind kind) {
  return kind != AudioEventKind::LoadClip && kind != AudioEventKind::CreateSource &&
         kind != AudioEventKind::DestroySource;
}

}  // namespace

std::string Describe(const AudioEvent& e) {
  std::string line = std::to_string(e.frame) + " " + KindWord(e.kind);
  switch (e.kind) {
    case AudioEventKind::LoadClip:
      return line + " " + e.clip;
    case AudioEventKind::SetVolume: {
      char number[32];
      // "%g" drops trailing zeros, so full volume prints as "1" and half as "0.5".
      std::snprintf(number, sizeof number, "%g", e.value);
      return line + " " + number;
    }
    case AudioEventKind::SetPaused:
      return line + (e.value != 0 ? " 1" : " 0");
    case AudioEventKind::InterfaceSound:
      return line + " " + e.clip;
    default:
      break;
  }
  // The remaining kinds name a source. Create, destroy and stop carry no clip, so their lines end
  // after its id.
  line += " " + std::to_string(e.source);
  if (!e.clip.empty()) line += " " + e.clip;
  if (e.loop) line += " loop";
  return line;
}

RecordingAudio::RecordingAudio(std::string assetsRoot, ClipCheck check)
    : assetsRoot_(std::move(assetsRoot)), readsFiles_(true), check_(std::move(check)) {}

std::vector<AudioEvent> RecordingAudio::EventsAt(int frame) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if (e.frame == frame) out.push_back(e);
  return out;
}

std::vector<std::string> RecordingAudio::SoundLog(int frame) const {
  std::vector<std::string> out;
  for (const AudioEvent& e : events_)
    if (IsSoundEvent(e.kind) && (frame < 0 || e.frame == frame)) out.push_back(Describe(e));
  return out;
}

std::vector<std::string> RecordingAudio::Sounding(SourceId source) const {
  std::vector<std::string> out;
  for (ClipId clip : voices_.Sounding(source)) out.push_back(clips_.Path(clip));
  return out;
}

void RecordingAudio::Record(AudioEventKind kind, SourceId source, ClipId clip, bool loop,
                            float value) {
  // Let go of the oldest half at once when twice the kept number has built up: the cost per event
  // stays constant and the memory bounded.
  if (events_.size() >= 2 * keep_) {
    // The extra 1 makes room for the event about to be added. With keep_ at 4 and 8 events stored,
    // 5 are dropped, and the new one brings the remaining 3 back to 4.
    const size_t drop = events_.size() - keep_ + 1;
    events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  // The path is stored rather than the id, so the log can be read without the library; kNoClip or
  // an unknown id leaves it empty.
  events_.push_back({frame_, kind, source, clips_.Path(clip), loop, value});
}

ClipId RecordingAudio::LoadClip(const std::string& assetPath) {
  ClipId clip = clips_.Find(assetPath);
  if (clip == kNoClip) {
    double seconds = 0;
    if (readsFiles_) {
      const std::string file = AssetFile(assetsRoot_, assetPath);
      if (check_) check_(file);
      seconds = ReadClipInfo(file).seconds;
    }
    clip = clips_.Add(assetPath, seconds);
  }
  Record(AudioEventKind::LoadClip, kNoSource, clip);
  return clip;
}

SourceId RecordingAudio::CreateSource() {
  SourceId source = voices_.CreateSource();
  Record(AudioEventKind::CreateSource, source);
  return source;
}

void RecordingAudio::DestroySource(SourceId source) {
  voices_.DestroySource(source);
  // Logged even when the id is unknown and the ledger had nothing to erase.
  Record(AudioEventKind::DestroySource, source);
}

void RecordingAudio::PlayOneShot(SourceId source, ClipId clip) {
  // The ledger ignores an unknown source or kNoClip, yet the event is still recorded: the log
  // shows what was asked for, while Sounding shows what took effect.
  voices_.PlayOneShot(source, clip, clips_.Duration(clip));
  Record(AudioEventKind::PlayOneShot, source, clip);
}

void RecordingAudio::PlayInterfaceSound(ClipId clip) {
  // No voice is kept for it, so it appears in the log but not in Sounding or IsPlaying. Unlike the
  // source calls, an unknown clip is not logged.
  if (clips_.Has(clip)) Record(AudioEventKind::InterfaceSound, kNoSource, clip);
}

void RecordingAudio::Play(SourceId source, ClipId clip, bool loop) {
  voices_.Play(source, clip, clips_.Duration(clip), loop);
  Record(AudioEventKind::Play, source, clip, loop);
}

void RecordingAudio::StopSource(SourceId source) {
  voices_.Stop(source);
  Record(AudioEventKind::Stop, source);
}

void RecordingAudio::SetMasterVolume(float volume) {
  volume_ = ClampVolume(volume);
  // The clamped value is logged: a request for 1.5 is recorded as 1.
  Record(AudioEventKind::SetVolume, kNoSource, kNoClip, false, volume_);
}

void RecordingAudio::SetPaused(bool paused) {
  voices_.SetPaused(paused);
  Record(AudioEventKind::SetPaused, kNoSource, kNoClip, false, paused ? 1.0f : 0.0f);
}

}  // namespace engine::audio
