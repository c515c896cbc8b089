#pragma once
// A layer of scenery that follows the view by a share of its moves, so the sky's far things seem
// farther than the mountain: at depth 1 it keeps its place on the screen, at 0 its place in the
// world. Only its own object moves; it has no body.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class Parallax : public engine::Behaviour {
  FP_KIND(Parallax)
 public:
  engine::ObjectHandle view;  // the camera's object it follows
  float depth = 1;            // the share of the view's moves it makes (0 to 1)
  engine::Vec2 offset{};      // its place less the view's share, taken when it starts

  void Fields(engine::FieldVisitor& v) override {
    v("view", view);
    v("depth", depth);
    v("offset", offset);
  }

  void Start() override;
  void Update() override;
};

}  // namespace game
