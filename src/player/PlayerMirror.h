#pragma once
// The side passages: while the climber is inside one, its mirror image stands at the matching
// place on the other side; once the climber is deep enough in, it is moved there. The object this
// sits on (the climber's) is where the icicles look for the climber.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class PlayerMirror : public engine::Behaviour {
  FP_KIND(PlayerMirror)
 public:
  // The mirror image: an object with a sprite, which shows the climber's pictures.
  engine::ObjectHandle playerMirror;
  engine::Ref<engine::render::SpriteRenderer> mirrorRenderer;

  void Fields(engine::FieldVisitor& v) override {
    v("playerMirror", playerMirror);
    v("mirrorRenderer", mirrorRenderer);
  }

  void Start() override;
  void Update() override;
  void OnTriggerStay(engine::Object& other) override;

 private:
  // Activates the image at (x, y) in the climber's picture.
  void Show(engine::Object& mirror, float x, float y);
};

}  // namespace game
