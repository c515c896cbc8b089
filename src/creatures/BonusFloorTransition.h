#pragma once
// Numbers the floors of the bonus stage (this object's children, lowest first) on from the last
// floor of the mountain, so that the climber's floor number and the camera carry on rising.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "mountain/CaveGenerator.h"

namespace game {

class BonusFloorTransition : public engine::Behaviour {
  FP_KIND(BonusFloorTransition)
 public:
  engine::Ref<CaveGenerator> caveGenerator;  // gives the mountain's floorCount

  void Fields(engine::FieldVisitor& v) override { v("caveGenerator", caveGenerator); }

  void Start() override;
};

}  // namespace game
