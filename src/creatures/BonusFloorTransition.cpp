#include "creatures/BonusFloorTransition.h"

#include <string>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "player/ParseDecimal.h"

FP_REGISTER_KIND(game::BonusFloorTransition)

namespace game {

void BonusFloorTransition::Start() {
  caveGenerator = world().FindOfKind<CaveGenerator>();
  if (!caveGenerator) return;
  engine::Object& o = object();
  for (size_t i = 0; i < o.ChildCount(); ++i) {
    // Each floor is one above the number just given to the floor below it.
    int32_t n = caveGenerator->floorCount;
    if (i > 0) {
      if (auto below = ParseDecimal(o.Child(i - 1)->name())) n = *below;
    }
    o.Child(i)->SetName(std::to_string(n + 1));
  }
}

}  // namespace game
