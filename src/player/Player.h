#pragma once
// The climber's controller: input, ground check, running, jumping and the hammer; breaking bricks
// overhead and riding conveyors; hazards, death, respawn and the endings of a level. Its
// process-wide values outlive every scene: the level-end tally reads how the level ended from them.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tiles/TileMap.h"
#include "flow/SaveManager.h"
#include "presentation/CanvasManager.h"
#include "presentation/SoundManager.h"

namespace game {

class Player : public engine::Behaviour {
  FP_KIND(Player)
 public:
  // 1: a spare try is left; 0: the last try; -1: the game is over.
  static int32_t life;
  // The climber has reached the bonus stage.
  static bool inBonusStage;
  // The level is won.
  static bool levelCleared;

  // Broken-brick pieces, matched by name to the tile broken on the brick map.
  std::vector<engine::TemplateRef> bricks;
  // The same for tiles broken on the conveyor-brick maps.
  std::vector<engine::TemplateRef> conveyorBricks;
  // The layers that count as ground under the feet.
  engine::LayerMask collisionMask;
  // Factor of the horizontal input: 1 after a grounded frame, 0.3 after an airborne one.
  float moveSpeed = 0;
  int32_t brickCount = 0;
  // The level's tile maps in a fixed order (see kMapNames); absent maps stay empty.
  std::vector<engine::Ref<engine::tiles::TileMap>> allMaps;
  engine::Ref<engine::tiles::TileMap> brickMap;
  engine::Ref<engine::tiles::TileMap> conveyorLeftMap;
  engine::Ref<engine::tiles::TileMap> conveyorRightMap;
  engine::Ref<engine::physics::RigidBody> rb;
  engine::Ref<engine::render::Animator> anim;
  // This frame's input; only x is used.
  engine::Vec2 directionalInput;
  engine::Ref<SaveManager> save;
  bool attacking = false;
  bool grounded = false;
  // The cells overhead touched during the current airborne spell; the first one is the brick
  // that breaks.
  std::vector<engine::Int3> tilePoses;
  engine::Ref<engine::physics::BoxCollider> collider;
  engine::Ref<engine::physics::BoxCollider> hammerCol;
  engine::Ref<engine::physics::BoxCollider> hammer2Col;
  // The horizontal velocity was already zeroed in this airborne spell.
  bool resetVx = false;
  // The floor whose trigger the climber last stood in; 0 until then.
  int32_t floorNo = 0;
  engine::Ref<engine::render::SpriteRenderer> renderer;
  engine::TemplateRef deathAnim;
  engine::Vec3 currentPosTracker;
  // Where the climber comes back after a death.
  engine::Vec3 currentPosAdjusted;
  // Dying or recovering: hazards are ignored.
  bool isDamaged = false;
  // The sprite darkens every frame.
  bool goTransparent = false;
  // Jumping, the hammer and the animation states are suspended.
  bool freezeFrame = false;
  // The win was saved for this level (the next level, the running total and the score).
  bool levelUpdated = false;
  engine::Ref<SoundManager> sound;
  engine::Ref<CanvasManager> canvas;
  // Horizontal speed a conveyor under the feet adds: -0.5, 0 or +0.5.
  float conveyorValue = 0;

  void Fields(engine::FieldVisitor& v) override;

  void Load() override;
  void Start() override;
  void Update() override;

  void OnTriggerEnter(engine::Object& other) override;
  void OnTriggerStay(engine::Object& other) override;
  void OnTriggerExit(engine::Object& other) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(engine::Object& other) override;
  // A platform or bird that carries the climber lets go of it before it goes.
  void OnAncestorDestroying(engine::Object& ancestor) override;

  void GroundCheck();
  void Jump();
  void Attack();
  void Animations();

  engine::Task AttackExit();
  engine::Task EndDelayTimer();
  engine::Task DeathDelay();
  engine::Task DeathDelayBorder();
  engine::Task LevelClearedDelay();

 private:
  // The jump's impulse was applied and no physics step has moved the climber since: the ground
  // check still finds the floor it left, but a second impulse would double the take-off speed.
  bool jumpUnstepped_ = false;
  engine::Task JumpStepped();
  void UpdateRespawnPoint();
  void Darken();
  // Breaks the first brick overhead of this airborne spell on `map`, if it is still there.
  void BreakBrick(engine::tiles::TileMap* map, const std::vector<engine::TemplateRef>& pieces,
                  const std::vector<engine::Vec2>& points);
  void SetConveyor(float carry);
  // Brings the climber back after a death: colour, animation, gravity, constraints, sprite.
  void Restore();
  engine::Task Blink();
  void Detach();
  // Saves the won level once, as one record.
  void SaveWin();
};

}  // namespace game
