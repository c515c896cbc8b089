#include "creatures/Bird.h"

#include "creatures/BezierRoute.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Saturate.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "player/Player.h"
#include "presentation/CanvasManager.h"

FP_REGISTER_KIND(game::Bird)

namespace game {

namespace {

constexpr const char* kCountKey = "BirdCount";

}  // namespace

void Bird::Load() {
  services().time->SetTargetFrameRate(kFrameRate);
}

void Bird::Start() {
  sound = world().FindOfKind<SoundManager>();
  camera = engine::render::Camera::Main(world());
  rb = object().Get<engine::physics::RigidBody>();
  anim = object().Get<engine::render::Animator>();
  col = object().Get<engine::physics::BoxCollider>();
  birdCount = 0;
  runAllowed = true;
  speedModifier = 0;
  routeToGo = 0;
  tParam = 0;
}

// Gives null for an index out of range, a route object that is gone, or one with fewer than four
// children, so callers may read Child(0) to Child(3) unchecked.
engine::Object* Bird::Route(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= routes.size()) return nullptr;
  engine::Object* route = routes[static_cast<size_t>(index)].get();
  return route && route->ChildCount() >= 4 ? route : nullptr;
}

void Bird::Update() {
  if (Player::inBonusStage) {
    // The whole group goes; the rest of this frame still runs.
    engine::Object* group = object().parent();
    world().Destroy(group ? *group : object());
  }
  if (camera) camPos = camera->ViewportToWorldPoint({1, 1, camera->nearClipPlane});
  if (camPos.y > object().Position().y) speedModifier = speed;
  if (isDead) return;
  // Until the bird comes into view the run is already going, but speedModifier is 0, so tParam
  // stays 0 and the bird is held at p0.
  if (runAllowed && Route(routeToGo)) StartSequence(GoByTheRoute(routeToGo));
  Face();
}

void Bird::Face() {
  const engine::Object* route = Route(routeToGo);
  if (!route) return;
  const engine::Object* group = object().parent();
  const float g = group ? group->localScale().x : 1.0f;
  const bool endAhead = route->Child(3)->Position().x >= object().Position().x;
  // A mirrored group flips the sprite once more, so the test is reversed: with group scale -1 and
  // the route's end to the right, the local scale is -1 and the two cancel out.
  const bool faceRight = g > 0 ? endAhead : !endAhead;
  object().SetLocalScale({faceRight ? 1.0f : -1.0f, 1, 1});
}

engine::Task Bird::GoByTheRoute(int32_t route) {
  runAllowed = false;
  engine::Object* r = Route(route);
  if (!r) co_return;
  // The control points are read once, so a route object moved during the run does not bend the
  // curve being flown.
  const engine::Vec2 p0 = r->Child(0)->Position().xy(), p1 = r->Child(1)->Position().xy(),
                     p2 = r->Child(2)->Position().xy(), p3 = r->Child(3)->Position().xy();
  const engine::Time& time = *services().time;
  while (tParam < 1) {
    // The first pass runs when the run starts, in the frame; the later ones after a physics step.
    const float step = time.inPhysicsStep() ? time.fixedDeltaTime() : time.deltaTime();
    tParam += step * speedModifier;
    objectPosition = BezierRoute::CurvePoint(p0, p1, p2, p3, tParam);
    object().SetPosition({objectPosition.x, objectPosition.y, 0});
    co_await engine::NextPhysicsStep();
  }
  ++routeToGo;
  tParam = 0;
  // With three routes, finishing route 2 gives 3, which is past the last index and wraps to 0.
  if (static_cast<size_t>(routeToGo) > routes.size() - 1) routeToGo = 0;
  runAllowed = true;
}

void Bird::KnockDown(const engine::Object& hammer) {
  // A route run left going would set the position after every physics step and undo the fall. This
  // also stops a waiting Revive, so callers start theirs after this call.
  StopAllSequences();
  isDead = true;
  if (col) col->SetEnabled(false);
  if (anim) anim->Play("BirdDeath");
  if (rb) {
    rb->SetGravityScale(kFallGravity);
    // Up and away from the hammer.
    const bool hammerRight = hammer.Position().x > object().Position().x;
    rb->AddImpulse({hammerRight ? -kThrowX : kThrowX, kThrowY});
  }
}

void Bird::OnTriggerEnter(engine::Object& other) {
  if (other.CompareTag("Hammer2")) {
    KnockDown(other);
    StartSequence(Revive());
  } else if (other.CompareTag("Hammer")) {
    ++birdCount;
    // The level's count of blows, over all its birds, so the tally counts each 800 the score got
    // (an absent count reads as 0).
    if (engine::KeyValueStore* store = services().store)
      store->SetInt(kCountKey, engine::SaturatedAdd(store->GetInt(kCountKey), 1));
    CanvasManager::score = engine::SaturatedAdd(CanvasManager::score, kPoints);
    KnockDown(other);
    if (sound) sound->HitEnemyPlay();
    StartSequence(Revive());
  }
}

engine::Task Bird::Revive() {
  co_await engine::WaitGame(kReviveDelay);
  tParam = 0;
  // The run that was cut short never reached the line that sets this, so without it no route would
  // start again.
  runAllowed = true;
  if (rb) rb->SetVelocity({0, 0});
  isDead = false;
  if (col) col->SetEnabled(true);
  if (anim) anim->Play("BirdFly");
  if (rb) rb->SetGravityScale(0);
  routeToGo = 0;
}

}  // namespace game
