/*
 * Imitates playback by counting down the seconds each voice has left. Play and PlayOneShot start
 * voices with their clip's length, Advance takes the elapsed time off and drops those that have
 * run out, and the queries report what remains. Calls that name a source look it up first, so an
 * unknown or destroyed id changes nothing.
 */
#include "engine/audio/VoiceLedger.h"

#include <utility>

namespace engine::audio {

SourceId VoiceLedger::CreateSource() {
  // Ids only count up, so one kept after its source was destroyed does not reach a newer source.
  SourceId id = nextId_++;
  // Indexing the map is what creates the entry, with no voices yet.
  sources_[id];
  return id;
}

VoiceLedger::Voice VoiceLedger::MakeVoice(ClipId clip, double seconds, bool loop) {
  // A looping clip and one of unknown length are treated alike: Advance does not count them down.
  return Voice{clip, seconds, loop || seconds <= 0};
}

void VoiceLedger::PlayOneShot(SourceId source, ClipId clip, double seconds) {
  auto it = sources_.find(source);
  if (it == sources_.end() || clip == kNoClip) return;
  it->second.oneShots.push_back(MakeVoice(clip, seconds, false));
}

void VoiceLedger::Play(SourceId source, ClipId clip, double seconds, bool loop) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  // Playing kNoClip silences the main voice, whereas PlayOneShot ignores such a call.
  it->second.hasMain = clip != kNoClip;
  it->second.main = MakeVoice(clip, seconds, loop);
}

void VoiceLedger::Stop(SourceId source) {
  auto it = sources_.find(source);
  if (it == sources_.end()) return;
  it->second.hasMain = false;
  it->second.oneShots.clear();
}

bool VoiceLedger::IsPlaying(SourceId source) const {
  auto it = sources_.find(source);
  return it != sources_.end() && (it->second.hasMain || !it->second.oneShots.empty());
}

std::vector<ClipId> VoiceLedger::Sounding(SourceId source) const {
  const Voices voices = VoicesOf(source);
  std::vector<ClipId> clips;
  if (voices.main != kNoClip) clips.push_back(voices.main);
  clips.insert(clips.end(), voices.oneShots.begin(), voices.oneShots.end());
  return clips;
}

VoiceLedger::Voices VoiceLedger::VoicesOf(SourceId source) const {
  Voices voices;
  auto it = sources_.find(source);
  if (it == sources_.end()) return voices;
  if (it->second.hasMain) {
    voices.main = it->second.main.clip;
    voices.mainEndless = it->second.main.endless;
  }
  for (const Voice& v : it->second.oneShots) voices.oneShots.push_back(v.clip);
  return voices;
}

std::vector<SourceId> VoiceLedger::Sources() const {
  std::vector<SourceId> ids;
  for (const auto& entry : sources_) ids.push_back(entry.first);
  return ids;
}

void VoiceLedger::Advance(double seconds) {
  // A negative step would lengthen the voices, so it is ignored along with zero.
  if (paused_ || seconds <= 0) return;
  auto runsOut = [seconds](Voice& v) {
    if (v.endless) return false;
    // A 1 second voice under steps of 0.4 has 0.6, then 0.2 left, and ends on the third step.
    v.left -= seconds;
    return v.left <= 0;
  };
  for (auto& entry : sources_) {
    Source& source = entry.second;
    if (source.hasMain && runsOut(source.main)) source.hasMain = false;
    // The survivors are copied over in turn, which keeps the one-shots in start order for Sounding
    // and VoicesOf.
    std::vector<Voice> still;
    for (Voice& v : source.oneShots)
      if (!runsOut(v)) still.push_back(v);
    source.oneShots = std::move(still);
  }
}

}  // namespace engine::audio
