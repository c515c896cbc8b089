#include "creatures/PickUpName.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"

FP_REGISTER_KIND(game::PickUpName)

namespace game {

void PickUpName::Start() {
  engine::Object* item = object().Child(0);
  renderer = item ? item->Get<engine::render::SpriteRenderer>() : nullptr;
}

void PickUpName::Update() {
  // Empty once the item has been collected and destroyed.
  if (!renderer || !services().store) return;
  services().store->SetString("PickUpName", renderer->object().name());
}

}  // namespace game
