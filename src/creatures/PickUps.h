#pragma once
// The bonus item: hidden and untouchable until the climber reaches the bonus stage; collected by
// the climber's touch for its value, and remembered in the store for the level-end tally.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/SoundManager.h"

namespace game {

class PickUps : public engine::Behaviour {
  FP_KIND(PickUps)
 public:
  int32_t value = 0;                                     // points the item is worth
  engine::Ref<engine::physics::BoxCollider> collider;    // the item's trigger
  engine::Ref<engine::render::SpriteRenderer> renderer;  // its image's name names the item
  engine::Ref<SoundManager> sound;

  void Fields(engine::FieldVisitor& v) override {
    v("value", value);
    v("collider", collider);
    v("renderer", renderer);
    v("sound", sound);
  }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Object& other) override;

 private:
  void StoreName();
};

}  // namespace game
