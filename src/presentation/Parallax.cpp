#include "presentation/Parallax.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"

FP_REGISTER_KIND(game::Parallax)

namespace game {

void Parallax::Start() {
  if (!view) return;
  const engine::Vec3 at = object().Position();
  const engine::Vec3 seen = view->Position();
  offset = {at.x - seen.x * depth, at.y - seen.y * depth};
  Update();
}

void Parallax::Update() {
  if (!view) return;
  const engine::Vec3 seen = view->Position();
  const engine::Vec3 at = object().Position();
  object().SetPosition({offset.x + seen.x * depth, offset.y + seen.y * depth, at.z});
}

}  // namespace game
