/*
 * Hides an item at the start, shows it during the bonus stage and pays out when the player touches
 * it. Start finds the parts that the other methods use, and the results go to the shared score and
 * the key-value store.
 */
#include "creatures/PickUps.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

FP_REGISTER_KIND(game::PickUps)

namespace game {

void PickUps::Start() {
  sound = world().FindOfKind<SoundManager>();
  renderer = object().Get<engine::render::SpriteRenderer>();
  collider = object().Get<engine::physics::BoxCollider>();
  if (collider) collider->SetEnabled(false);
  if (renderer) renderer->enabled = false;
  // Stored before any touch, so the store has a name even if the item is never collected.
  StoreName();
}

void PickUps::Update() {
  if (!Player::inBonusStage) return;
  if (collider) collider->SetEnabled(true);
  if (renderer) renderer->enabled = true;
}

void PickUps::OnTriggerEnter(engine::Object& other) {
  if (!other.CompareTag("Player")) return;
  if (sound) sound->PickUpPlay();
  engine::KeyValueStore* store = services().store;
  if (store) store->SetInt("PickUpValue", value);
  StoreName();
  world().Destroy(object());
  // The add saturates, so a score near the integer limit stops there instead of overflowing.
  CanvasManager::score = engine::SaturatedAdd(CanvasManager::score, value);
  // An absent count reads as 0.
  if (store) store->SetInt("PickUpCount", engine::SaturatedAdd(store->GetInt("PickUpCount"), 1));
}

void PickUps::StoreName() {
  if (services().store && renderer)
    services().store->SetString("PickUpName", renderer->SpriteName());
}

}  // namespace game
