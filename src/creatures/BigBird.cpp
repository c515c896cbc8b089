/*
 * Moves a bird sideways across the play field, frame by frame. Start puts it at the side its
 * moving flag calls for; Update flies it to x = 0, clears that flag, then flies it back until it
 * is past the side and destroyed. A child object overrides the flight.
 */
#include "creatures/BigBird.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

FP_REGISTER_KIND(game::BigBird)

namespace game {

void BigBird::Start() {
  anim = object().Get<engine::render::Animator>();
  const float y = object().Position().y;
  if (movingRight) object().SetPosition({-kSide, y, 0});
  if (movingLeft) object().SetPosition({kSide, y, 0});
}

// Flying right the bird is mirrored (scale -1); flying left it is not.
void BigBird::Face(float x) {
  object().SetLocalScale({x, 1, 1});
}

void BigBird::Update() {
  engine::Object& o = object();
  const float step = speed * services().time->deltaTime();
  // Any child is the caught climber.
  if (o.ChildCount() > 0) {
    const float move = kCaughtMove * step;
    // The scale still holds the last heading, so -1 carries on toward +x. At speed 0.4 a 0.02 s
    // frame moves 0.012; speed is zeroed below, so later moves are 0.
    o.Translate({o.localScale().x > 0 ? -move : move, 0, 0});
  } else if (dir == Direction::Right) {
    if (movingRight) {
      Face(-1);
      o.Translate({step, 0, 0});
      if (o.Position().x > 0) movingRight = false;
    } else {
      if (o.Position().x < -kSide) world().Destroy(o);
      Face(1);
      o.Translate({-step, 0, 0});
    }
  } else {
    if (movingLeft) {
      Face(1);
      o.Translate({-step, 0, 0});
      if (o.Position().x < 0) movingLeft = false;
    } else {
      if (o.Position().x > kSide) world().Destroy(o);
      Face(-1);
      o.Translate({step, 0, 0});
    }
  }
  if (o.ChildCount() > 0) {
    speed = 0;
    if (anim) anim->speed = 0;
  }
}

}  // namespace game
