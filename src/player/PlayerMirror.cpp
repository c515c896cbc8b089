#include "player/PlayerMirror.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "player/Player.h"

FP_REGISTER_KIND(game::PlayerMirror)

namespace game {

namespace {

// How far apart the two side passages stand.
constexpr float kWrapDistance = 2.55556f;
// How deep into a passage the climber goes before it is moved to the other side.
constexpr float kWrapDepth = 0.07f;

float PassageEdge(const engine::Object& passage, bool left) {
  const auto* sprite = passage.Get<engine::render::SpriteRenderer>();
  const engine::Vec3 p = passage.Position();
  if (!sprite) return p.x;
  const engine::Rect b = sprite->Bounds();
  return left ? b.MinX() : b.MaxX();
}

}  // namespace

void PlayerMirror::Start() {
  if (!playerMirror) return;
  mirrorRenderer = playerMirror->Get<engine::render::SpriteRenderer>();
  playerMirror->SetActive(false);
}

void PlayerMirror::Update() {
  if (!playerMirror) return;
  // The mirror faces the way the climber faces, also while it is parked.
  playerMirror->SetLocalScale(object().localScale());
  if (mirrorRenderer) mirrorRenderer->enabled = !Player::levelCleared;
}

void PlayerMirror::Show(engine::Object& mirror, float x, float y) {
  mirror.SetActive(true);
  mirror.SetPosition(engine::Vec3{x, y, 0});
  // The image shows the climber's own picture while it follows; left behind in a doorway it keeps
  // the last one and stands still there.
  const auto* climber = object().Get<engine::render::SpriteRenderer>();
  if (mirrorRenderer && climber) mirrorRenderer->sprite = climber->sprite;
}

void PlayerMirror::OnTriggerStay(engine::Object& other) {
  if (!playerMirror) return;
  engine::Object& mirror = *playerMirror;
  if (other.CompareTag("PassageRight")) {
    const engine::Vec3 p = object().Position();
    Show(mirror, p.x - kWrapDistance, p.y);
    // The passage's sprite, not its trigger, decides when the climber crosses.
    if (PassageEdge(other, true) < p.x - kWrapDepth) {
      const engine::Vec3 m = mirror.Position();
      object().SetPosition(engine::Vec3{m.x, m.y, 0});
      mirror.SetActive(false);
    }
  }
  if (other.CompareTag("PassageLeft")) {
    const engine::Vec3 p = object().Position();
    Show(mirror, p.x + kWrapDistance, p.y);
    if (PassageEdge(other, false) > p.x + kWrapDepth) {
      const engine::Vec3 m = mirror.Position();
      object().SetPosition(engine::Vec3{m.x, m.y, 0});
      mirror.SetActive(false);
    }
  }
}

}  // namespace game
