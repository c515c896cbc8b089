/*
 * Start looks up the climber and this object's sprite once; Update then polls the sprite each
 * frame until its single release is spent.
 */
#include "mountain/BrickInstantiate.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "mountain/RotatingBricks.h"

FP_REGISTER_KIND(game::BrickInstantiate)

namespace game {

void BrickInstantiate::Start() {
  player = world().FindOfKind<Player>();
  renderer = object().Get<engine::render::SpriteRenderer>();
}

void BrickInstantiate::Update() {
  if (!renderer || renderer->enabled || isCreated) return;
  // One brick in the burst's lifetime, however often the sprite goes off.
  isCreated = true;
  // The release is already spent here, so an unset template or a failed copy is not tried again.
  if (!brick) return;
  engine::Object* copy = world().Instantiate(brick.name, object().Position(), 0);
  if (!copy) return;
  if (auto* piece = copy->Get<RotatingBricks>())
    piece->rotateLeft = player && player->object().localScale().x < 0;
}

}  // namespace game
