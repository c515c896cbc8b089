#pragma once
// The level-end tally: reads the level's counters from the store, shows a row per kind of deed
// with its points and the bonus, adds the level's total to the running total in the save file,
// and moves on to the next level, back to the menu, or to the game-over panel's choice.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/render/Animator.h"
#include "engine/ui/Widgets.h"
#include "flow/SaveManager.h"

namespace game {

class EndSceneManager : public engine::Behaviour {
  FP_KIND(EndSceneManager)
 public:
  using Label = engine::Ref<engine::ui::TextLabel>;

  // The tally's progress holder, on this object; its start step runs first.
  engine::Ref<SaveManager> save;
  // The climber figure.
  engine::Ref<engine::render::Animator> anim;
  engine::Ref<engine::ui::Image> pickUpImage;
  std::vector<engine::SpriteRef> pickUpSprites;
  Label pickUpText;
  Label icePartText;
  Label birdCount;
  Label brickCountText;
  Label bonusScoreText;
  Label bonusSituationText;
  Label levelNoText;
  Label totalPointText;
  Label highScoreText;
  // The five rows, inactive until the reveal shows them.
  engine::ObjectHandle pickUp, ice, bird, brick, total;
  // A cry or jump sequence is waiting.
  bool clipPlayed = false;
  engine::Ref<engine::audio::AudioSource> source;
  engine::AudioClipRef cryClip, jumpClip, statClip;
  engine::ObjectHandle levelClearedText, gameOverText, watchAdText;
  // The banner of a level whose bonus countdown ran out: neither cleared nor lost.
  engine::ObjectHandle timeUpText;
  // The banner shown when the cleared level was the last: the next level number names no scene,
  // and the tally goes back to the menu, where PLAY starts a new round.
  engine::ObjectHandle allClimbedText;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  bool Call(const std::string& op) override;

  engine::Task EnableStats();
  engine::Task PlayJump();
  engine::Task PlayCry();

  // Operations bound to the game-over panel's buttons.
  void NoWatch();
  void WatchAdTest();

 private:
  // The stored level number and running total; the holder's values stand in without a record.
  int32_t StoredLevelNo() const;
  int32_t StoredHighScore() const;
  void LoadLevel(int32_t levelNo);
  void ShowRow(const engine::ObjectHandle& row);
  // The level was won and no scene is named by the stored level number.
  bool LastLevelCleared() const;
  // The number of the mountain just played: the level scene this tally replaced.
  int32_t LevelPlayed() const;
  // The level just played was the test level.
  bool Practice() const;
};

// "<points>x0<count>" for a count below 10, else "<points>x<count>": 10x07, 800x10.
std::string TallyRowText(int32_t points, int32_t count);
// "MOUNTAIN 0<n>" for n of 9 or less, else "MOUNTAIN <n>".
std::string MountainText(int32_t n);

}  // namespace game
