#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/audio/ClipInfo.h"
#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/SoundFile.h"

namespace engine::sdl {
namespace {

constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 32;
// Past this many voices at once the oldest is cut rather than growing further.
constexpr int kMostChannels = 256;

}  // namespace

// The deleter holds no state, so it asks LoadMixer() for the function table instead of reading
// mixer_.
void SdlAudio::ChunkFree::operator()(Mix_Chunk* chunk) const {
  LoadMixer()->Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio(std::string assetsRoot) : assetsRoot_(std::move(assetsRoot)) {}

void SdlAudio::Open() {
  if (tried_) return;
  tried_ = true;
  mixer_ = LoadMixer();
  if (!mixer_) {
    SDL_Log("Sound is off: %s", SDL_GetError());
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SDL_Log("Sound is off: %s", SDL_GetError());
    return;
  }
  initedAudio_ = true;
  if ((mixer_->Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    SDL_Log("Ogg sounds cannot be decoded: %s", Mix_GetError());
  if (mixer_->Mix_OpenAudio(kMixFrequency, MIX_DEFAULT_FORMAT, kMixChannels, kBufferFrames) != 0) {
    SDL_Log("Sound is off: %s", Mix_GetError());
    mixer_->Mix_Quit();
    // The audio subsystem stays up until the end: closing it waits for its device watcher's next
    // round (a tenth of a second with ALSA).
    return;
  }
  open_ = true;
  channels_.resize(static_cast<size_t>(mixer_->Mix_AllocateChannels(kFirstChannels)));
  ApplyVolume();
  // The clips' lengths stay as their files' headers gave them.
  for (audio::ClipId clip = 1; clips_.Has(clip); ++clip) LoadChunk(clips_.Path(clip));
  for (audio::SourceId source : ledger_.Sources()) {
    const audio::VoiceLedger::Voices voices = ledger_.VoicesOf(source);
    ledger_.Stop(source);
    if (voices.main != audio::kNoClip) Play(source, voices.main, voices.mainEndless);
    for (audio::ClipId clip : voices.oneShots) Start(source, clip, false, false);
  }
}

SdlAudio::~SdlAudio() {
  if (open_) {
    mixer_->Mix_HaltChannel(-1);
    chunks_.clear();  // before the device closes
    mixer_->Mix_CloseAudio();
    mixer_->Mix_Quit();
  }
  if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudio::LoadChunk(const std::string& assetPath) {
  const std::string file = audio::AssetFile(assetsRoot_, assetPath);
  // The mixer is given the bytes, so it never reads what is not a file of a sound's size.
  const std::vector<uint8_t> bytes = ReadSoundFile(file);
  std::unique_ptr<Mix_Chunk, ChunkFree> chunk(
      mixer_->Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
  if (!chunk) throw std::runtime_error(file + ": " + Mix_GetError());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  double seconds = 0;
  if (mixer_->Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
    double bytesPerFrame = double(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    seconds = double(chunk->alen) / (bytesPerFrame * frequency);
  }
  chunks_.push_back(std::move(chunk));
  return seconds;
}

audio::ClipId SdlAudio::LoadClip(const std::string& assetPath) {
  if (audio::ClipId known = clips_.Find(assetPath)) return known;
  if (!open_) {
    // Refused now as the device would refuse it once it opens.
    const std::string file = audio::AssetFile(assetsRoot_, assetPath);
    CheckSoundFile(file);
    return clips_.Add(assetPath, audio::ReadClipInfo(file).seconds);
  }
  const double seconds = LoadChunk(assetPath);
  return clips_.Add(assetPath, seconds);
}

audio::SourceId SdlAudio::CreateSource() {
  return ledger_.CreateSource();
}

void SdlAudio::DestroySource(audio::SourceId source) {
  if (!ledger_.Has(source)) return;
  // Must come before the ledger forgets the source, as StopSource ignores unknown ids.
  StopSource(source);
  if (open_) {
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
      if (channels_[ch].source != source) continue;
      mixer_->Mix_GroupChannel(static_cast<int>(ch), -1);
      channels_[ch] = {};
    }
  }
  mainChannel_.erase(source);
  ledger_.DestroySource(source);
}

// Takes an idle channel, else doubles the pool (32, 64, 128, 256) and returns the first new one,
// else halts the oldest voice of any source. A paused voice is not idle.
int SdlAudio::FreeChannel() {
  int ch = mixer_->Mix_GroupAvailable(-1);
  if (ch >= 0) return ch;
  int count = static_cast<int>(channels_.size());
  if (count < kMostChannels) {
    int grown = mixer_->Mix_AllocateChannels(std::min(count * 2, kMostChannels));
    channels_.resize(static_cast<size_t>(grown));
    // Before SDL_mixer 2.6 the volume is set per channel, and new channels start at full volume.
    ApplyVolume();
    if (grown > count) return count;
  }
  ch = mixer_->Mix_GroupOldest(-1);
  if (ch >= 0) mixer_->Mix_HaltChannel(ch);
  return ch;
}

void SdlAudio::PlayInterfaceSound(audio::ClipId clip) {
  if (!open_ || !clips_.Has(clip)) return;
  // Tagged with the id no source has, so no source's stop ends it, and left running through a
  // pause.
  Start(audio::kNoSource, clip, false, false, false);
}

int SdlAudio::Start(audio::SourceId source, audio::ClipId clip, bool loop, bool main,
                    bool pausable) {
  int ch = FreeChannel();
  if (ch < 0) return -1;
  mixer_->Mix_GroupChannel(ch, source);
  channels_[static_cast<size_t>(ch)] = {source, main};
  if (mixer_->Mix_PlayChannel(ch, chunks_[static_cast<size_t>(clip - 1)].get(), loop ? -1 : 0) <
      0) {
    SDL_Log("Sound '%s' did not play: %s", clips_.Path(clip).c_str(), Mix_GetError());
    return -1;
  }
  // A new voice starts unpaused even during a pause, so it is held here until SetPaused(false)
  // resumes every channel.
  if (paused_ && pausable) mixer_->Mix_Pause(ch);
  return ch;
}

void SdlAudio::PlayOneShot(audio::SourceId source, audio::ClipId clip) {
  if (!ledger_.Has(source) || !clips_.Has(clip)) return;
  if (!open_) return ledger_.PlayOneShot(source, clip, clips_.Duration(clip));
  Start(source, clip, false, false);
}

void SdlAudio::Play(audio::SourceId source, audio::ClipId clip, bool loop) {
  if (!ledger_.Has(source)) return;
  if (!open_) return ledger_.Play(source, clip, clips_.Duration(clip), loop);
  // Only the main voice is replaced; one-shots keep sounding. The remembered channel can be stale:
  // if main ended on channel 3 and a one-shot of the same source took it, use.main is false and
  // the one-shot is spared. An unknown clip just ends the main voice.
  auto it = mainChannel_.find(source);
  if (it != mainChannel_.end()) {
    ChannelUse& use = channels_[static_cast<size_t>(it->second)];
    // The channel may have been handed to another voice since the main voice ended.
    if (use.source == source && use.main) {
      mixer_->Mix_HaltChannel(it->second);
      use.main = false;
    }
    mainChannel_.erase(it);
  }
  if (!clips_.Has(clip)) return;
  int ch = Start(source, clip, loop, true);
  if (ch >= 0) mainChannel_[source] = ch;
}

void SdlAudio::StopSource(audio::SourceId source) {
  if (!ledger_.Has(source)) return;
  if (!open_) return ledger_.Stop(source);
  // Reaches main voice and one-shots alike through the tag set in Start. The mainChannel_ entry
  // stays, which Play tolerates.
  mixer_->Mix_HaltGroup(source);
}

bool SdlAudio::IsPlaying(audio::SourceId source) const {
  return VoiceCount(source) > 0;
}

int SdlAudio::VoiceCount(audio::SourceId source) const {
  if (!ledger_.Has(source)) return 0;
  if (!open_) return static_cast<int>(ledger_.Sounding(source).size());
  // channels_ keeps its entry after a voice ends, so the mixer is asked whether each channel is
  // still in use.
  int count = 0;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    count += channels_[ch].source == source && mixer_->Mix_Playing(static_cast<int>(ch)) != 0;
  return count;
}

bool SdlAudio::Audible() const {
  if (!open_) return false;
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    const int c = static_cast<int>(ch);
    if (mixer_->Mix_Playing(c) != 0 && mixer_->Mix_Paused(c) == 0) return true;
  }
  return false;
}

void SdlAudio::ApplyVolume() {
  // Scales 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64.
  int level = static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME));
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
  mixer_->Mix_MasterVolume(level);
#else
  mixer_->Mix_Volume(-1, level);
#endif
}

void SdlAudio::SetMasterVolume(float volume) {
  // Remembered while silent too; Open applies it.
  volume_ = audio::ClampVolume(volume);
  if (open_) ApplyVolume();
}

void SdlAudio::SetPaused(bool paused) {
  paused_ = paused;
  ledger_.SetPaused(paused);
  if (!open_) return;
  if (paused)
    mixer_->Mix_Pause(-1);
  else
    mixer_->Mix_Resume(-1);
}

void SdlAudio::Update(double realSeconds) {
  // Once open, the mixer keeps its own time and the ledger has no voices left to advance.
  if (!open_) ledger_.Advance(realSeconds);
}

}  // namespace engine::sdl
