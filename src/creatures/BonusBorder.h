#pragma once
// The side walls of the bonus stage: raised once the climber has reached it, and never lowered.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class BonusBorder : public engine::Behaviour {
  FP_KIND(BonusBorder)
 public:
  engine::ObjectHandle wallL;
  engine::ObjectHandle wallR;

  void Fields(engine::FieldVisitor& v) override {
    v("wallL", wallL);
    v("wallR", wallR);
  }

  void Update() override;
};

}  // namespace game
