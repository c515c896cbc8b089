/*
 * Moves the platform by speed times frame time, then tests its trailing edge against the exit on
 * that side.
 */
#include "mountain/PlatformController.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::PlatformController)

namespace game {

void PlatformController::Start() {
  renderer = object().Get<engine::render::SpriteRenderer>();
}

void PlatformController::Update() {
  const float dt = services().time->deltaTime();
  if (moveToRight) {
    object().Translate({speed * dt, 0, 0});
    // Moving right, the left edge trails, so the whole sprite is past the exit.
    if (renderer && renderer->Bounds().MinX() >= kRightExit) world().Destroy(object());
  } else {
    object().Translate({-speed * dt, 0, 0});
    if (renderer && renderer->Bounds().MaxX() <= kLeftExit) world().Destroy(object());
  }
  // Comes after the move, so the zero takes effect next frame.
  if (Player::levelCleared) speed = 0;
}

}  // namespace game
