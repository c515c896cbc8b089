#pragma once
// Keeps the bonus item's name in the store for the level-end tally while the item (this object's
// first child) is still there.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PickUpName : public engine::Behaviour {
  FP_KIND(PickUpName)
 public:
  engine::Ref<engine::render::SpriteRenderer> renderer;  // the item's sprite

  void Fields(engine::FieldVisitor& v) override { v("renderer", renderer); }

  void Start() override;
  void Update() override;
};

}  // namespace game
