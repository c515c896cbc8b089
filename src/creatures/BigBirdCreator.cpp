/*
 * Keeps one bird going at a time: Update calls MakeBird while none is marked as made, and clears
 * that mark once the handle in obj no longer finds an object.
 */
#include "creatures/BigBirdCreator.h"

#include "creatures/BigBird.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

FP_REGISTER_KIND(game::BigBirdCreator)

namespace game {

void BigBirdCreator::Update() {
  if (!isCreated) MakeBird();
  // Gone past its side: the next frame makes a new bird.
  if (!obj) isCreated = false;
}

void BigBirdCreator::MakeBird() {
  if (!bird) return;
  const float y = object().Position().y;
  const bool fromRight = birdN != 0;
  const float x = fromRight ? BigBird::kSide : -BigBird::kSide;
  engine::Object* copy = world().Instantiate(bird.name, {x, y, 0}, 0, &object());
  // On failure birdN and isCreated keep their values, so the next frame tries again for the same
  // side.
  if (!copy) return;
  if (auto* b = copy->Get<BigBird>()) {
    if (fromRight) {
      b->dir = BigBird::Direction::Left;
      b->movingLeft = true;
    } else {
      b->dir = BigBird::Direction::Right;
      b->movingRight = true;
    }
  }
  birdN = fromRight ? 0 : 1;
  obj = copy->handle();
  isCreated = true;
}

}  // namespace game
