#pragma once
// The bonus bird at the summit: flies in from one side to the middle, turns and flies back out the
// way it came. Once the climber hangs on it (its child) it makes one last move and hangs still.
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/Animator.h"

namespace game {

class BigBird : public engine::Behaviour {
  FP_KIND(BigBird)
 public:
  // The side the bird enters from: Right enters from the left and flies right; Left the opposite.
  enum class Direction { Right = 0, Left = 1 };

  Direction dir = Direction::Right;
  float speed = 0;           // world units per second of game time
  bool movingRight = false;  // a Right bird still flying in
  bool movingLeft = false;   // a Left bird still flying in
  engine::Ref<engine::render::Animator> anim;

  // Where birds enter and, flying out, are gone.
  static constexpr float kSide = 1.445f;
  // A caught bird's last move, as a multiple of its speed.
  static constexpr float kCaughtMove = 1.5f;

  void Fields(engine::FieldVisitor& v) override {
    v.Enum("dir", dir, {"Right", "Left"});
    v("speed", speed);
    v("movingRight", movingRight);
    v("movingLeft", movingLeft);
    v("anim", anim);
  }

  void Start() override;
  void Update() override;

 private:
  void Face(float x);
};

}  // namespace game
