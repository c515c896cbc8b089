#include "presentation/SoundManager.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::SoundManager)

namespace game {

void SoundManager::Fields(engine::FieldVisitor& v) {
  v("musicSource", musicSource);
  v("source", source);
  v("hitEnemyClip", hitEnemyClip);
  v("jumpClip", jumpClip);
  v("enemyFallClip", enemyFallClip);
  v("deathClip", deathClip);
  v("brickClip", brickClip);
  v("levelClearClip", levelClearClip);
  v("bonusTheme", bonusTheme);
  v("pickUpClip", pickUpClip);
  v("hitSteelClip", hitSteelClip);
  v("fallingIceClip", fallingIceClip);
  v("themeChanged", themeChanged);
}

void SoundManager::Start() {
  source = object().Get<engine::audio::AudioSource>();
}

void SoundManager::Update() {
  if (!Player::inBonusStage || themeChanged) return;
  if (musicSource) musicSource->SetClip(bonusTheme);
  StartSequence(PlayTheme());
  themeChanged = true;
}

engine::Task SoundManager::PlayTheme() {
  co_await engine::WaitGame(kThemeDelay);
  if (musicSource) musicSource->Play();
}

bool SoundManager::Call(const std::string& op) {
  if (op == "HitEnemyPlay")
    HitEnemyPlay();
  else if (op == "EnemyFallPlay")
    EnemyFallPlay();
  else if (op == "JumpPlay")
    JumpPlay();
  else if (op == "JumpStop")
    JumpStop();
  else if (op == "DeathPlay")
    DeathPlay();
  else if (op == "BrickPlay")
    BrickPlay();
  else if (op == "SteelPlay")
    SteelPlay();
  else if (op == "LevelClearPlay")
    LevelClearPlay();
  else if (op == "StopMusic")
    StopMusic();
  else if (op == "PickUpPlay")
    PickUpPlay();
  else if (op == "FallingIcePlay")
    FallingIcePlay();
  else
    return false;
  return true;
}

void SoundManager::PlayEffect(const engine::AudioClipRef& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

void SoundManager::HitEnemyPlay() {
  ++hammerHits;
  PlayEffect(hitEnemyClip);
}
void SoundManager::EnemyFallPlay() {
  PlayEffect(enemyFallClip);
}
void SoundManager::JumpPlay() {
  PlayEffect(jumpClip);
}
void SoundManager::JumpStop() {
  if (source) source->Stop();
}
void SoundManager::DeathPlay() {
  PlayEffect(deathClip);
}
void SoundManager::BrickPlay() {
  PlayEffect(brickClip);
}
void SoundManager::SteelPlay() {
  PlayEffect(hitSteelClip);
}
void SoundManager::LevelClearPlay() {
  StopMusic();
  PlayEffect(levelClearClip);
}
void SoundManager::StopMusic() {
  if (musicSource) musicSource->Stop();
}
void SoundManager::PickUpPlay() {
  PlayEffect(pickUpClip);
}
void SoundManager::FallingIcePlay() {
  PlayEffect(fallingIceClip);
}

}  // namespace game
