#pragma once
// A brick burst on a brick object: once the object's sprite is switched off (its shattering is
// over), it releases one rotating brick thrown the way the climber faces.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"

namespace game {

class BrickInstantiate : public engine::Behaviour {
  FP_KIND(BrickInstantiate)
 public:
  engine::TemplateRef brick;  // the rotating brick
  engine::Ref<Player> player;
  engine::Ref<engine::render::SpriteRenderer> renderer;  // this object's sprite, watched
  bool isCreated = false;

  void Fields(engine::FieldVisitor& v) override {
    v("brick", brick);
    v("player", player);
    v("renderer", renderer);
    v("isCreated", isCreated);
  }

  void Start() override;
  void Update() override;
};

}  // namespace game
