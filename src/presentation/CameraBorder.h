#pragma once
// The two tall side borders that frame the play field, placed once when the level starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class CameraBorder : public engine::Behaviour {
  FP_KIND(CameraBorder)
 public:
  engine::Ref<engine::render::SpriteRenderer> leftBorder;
  engine::Ref<engine::render::SpriteRenderer> rightBorder;

  void Fields(engine::FieldVisitor& v) override {
    v("leftBorder", leftBorder);
    v("rightBorder", rightBorder);
  }

  void Start() override;
};

}  // namespace game
