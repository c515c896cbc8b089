#pragma once
// Scenery that drifts on its own: clouds along the sky, snowflakes and gusts of wind through it.
// Each child of the object moves at the object's velocity (child by child a little faster or
// slower, by `spread`) and comes back at the far side of `area`, a box centred on the object, so
// the same few sprites fill the sky for ever. Children move `rate` times a second by whole world
// pixels, so a still screen around them is drawn only when one has moved; they stand still while
// the game does (game time) and while `still` is set, as it is for a player who asks for reduced
// motion. Nothing of it draws
// from the game's random numbers or has a body: where the children are is a function of the time
// drifted alone.
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class Drift : public engine::Behaviour {
  FP_KIND(Drift)
 public:
  engine::Vec2 velocity{};  // world units a second of game time
  engine::Vec2 area{4, 2};  // the box the children wrap round in, world units
  float spread = 0;         // children's speeds differ from the velocity by up to this share
  float sway = 0;           // sideways swing of each child, world units (snow); 0: none
  float rate = 12;          // moves a second
  float time = 0;           // game seconds drifted so far
  bool still = false;       // reduced motion: the children stay where they are

  void Fields(engine::FieldVisitor& v) override {
    v("velocity", velocity);
    v("area", area);
    v("spread", spread);
    v("sway", sway);
    v("rate", rate);
    v("time", time);
    v("still", still);
  }

  void Start() override;
  void Update() override;
  // Game seconds until the children next move (infinity while they stand still): a window that
  // rests between frames wakes for it, and takes what it then draws as foreseen.
  double SecondsToNextMove() const;

 private:
  void Place();
  std::vector<engine::Vec2> starts_;  // the children's places in the scene file
  int step_ = -1;                     // the move last made
};

}  // namespace game
