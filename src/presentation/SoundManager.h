#pragma once
// The level's sound manager: the music source with the level theme and, once the climber reaches
// the bonus stage, the bonus theme; and its own source on which every effect plays once,
// overlapping whatever is still sounding.
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class SoundManager : public engine::Behaviour {
  FP_KIND(SoundManager)
 public:
  engine::Ref<engine::audio::AudioSource> musicSource;
  engine::Ref<engine::audio::AudioSource> source;  // the effects, on this object
  engine::AudioClipRef hitEnemyClip;
  engine::AudioClipRef jumpClip;
  engine::AudioClipRef enemyFallClip;
  engine::AudioClipRef deathClip;
  engine::AudioClipRef brickClip;
  engine::AudioClipRef levelClearClip;
  engine::AudioClipRef bonusTheme;
  engine::AudioClipRef pickUpClip;
  engine::AudioClipRef hitSteelClip;
  engine::AudioClipRef fallingIceClip;
  bool themeChanged = false;  // the bonus theme was started in this level
  // Hammer blows heard in this level (monsters, ice blocks, birds), for the eye's feedback; not a
  // field of the scene.
  int32_t hammerHits = 0;

  // Seconds of game time between the change of theme and the bonus theme's start.
  static constexpr float kThemeDelay = 0.7f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  bool Call(const std::string& op) override;

  void HitEnemyPlay();
  void EnemyFallPlay();
  void JumpPlay();
  // Cuts off every effect still sounding (the jump, when a brick breaks).
  void JumpStop();
  void DeathPlay();
  void BrickPlay();
  void SteelPlay();
  void LevelClearPlay();
  void StopMusic();
  void PickUpPlay();
  void FallingIcePlay();

  engine::Task PlayTheme();

 private:
  void PlayEffect(const engine::AudioClipRef& clip);
};

}  // namespace game
