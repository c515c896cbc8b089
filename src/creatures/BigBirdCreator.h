#pragma once
// Makes the bonus birds at the summit, one at a time, entering from alternate sides, the first
// from the left. It runs from the start of the level, bonus stage reached or not.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace game {

class BigBirdCreator : public engine::Behaviour {
  FP_KIND(BigBirdCreator)
 public:
  int32_t birdN = 0;         // side of the next bird: 0 from the left, otherwise from the right
  engine::TemplateRef bird;  // an object with a BigBird
  bool isCreated = false;    // a bird made here still exists
  engine::ObjectHandle obj;  // the current bird

  void Fields(engine::FieldVisitor& v) override {
    v("birdN", birdN);
    v("bird", bird);
    v("isCreated", isCreated);
    v("obj", obj);
  }

  void Update() override;

 private:
  void MakeBird();
};

}  // namespace game
