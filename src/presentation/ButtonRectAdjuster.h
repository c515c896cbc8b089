#pragma once
// Moves the four touch buttons (children 2 to 5 of its object) to a second layout, keeping their
// sizes.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ButtonRectAdjuster : public engine::Behaviour {
  FP_KIND(ButtonRectAdjuster)
 public:
  engine::Ref<engine::ui::RectTransform> leftDir, rightDir, jump, hit;

  void Fields(engine::FieldVisitor& v) override {
    v("leftDir", leftDir);
    v("rightDir", rightDir);
    v("jump", jump);
    v("hit", hit);
  }

  void Start() override;
};

}  // namespace game
