#pragma once
// A route bird: waits at the start of its circuit until the view has scrolled up to it, then
// flies its routes (cubic curves) one after another, round and round. A hammer blow knocks it
// down; two seconds later it comes back at the start of its circuit. Blows of the first hammer
// are counted and earn points.
//
// Each bird is the child of a group object: the group's horizontal scale says which way the
// sprite faces (drawn facing right), and the whole group goes when the bonus stage begins.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "presentation/SoundManager.h"

namespace game {

class Bird : public engine::Behaviour {
  FP_KIND(Bird)
 public:
  // The circuit: route objects whose first four children are the control points.
  std::vector<engine::ObjectHandle> routes;
  int32_t routeToGo = 0;        // the route being flown, or to be flown next
  float tParam = 0;             // along the current route, 0 at p0 to 1 at p3
  engine::Vec2 objectPosition;  // the last point computed on the curve
  float speedModifier = 0;      // how fast tParam grows: 0 until the bird came into view
  bool runAllowed = false;      // no route run is under way; a new one may start
  bool isDead = false;          // knocked down, until the revival
  engine::Ref<engine::physics::BoxCollider> col;
  engine::Ref<engine::render::Animator> anim;
  engine::Ref<engine::physics::RigidBody> rb;
  engine::Ref<engine::render::Camera> camera;
  engine::Vec3 camPos;    // the view's top-right corner
  float speed = 0;        // tParam per second of game time: a route takes 1 / speed seconds
  int32_t birdCount = 0;  // first-hammer blows this bird has taken in this level
  engine::Ref<SoundManager> sound;

  static constexpr int kFrameRate = 60;
  static constexpr float kReviveDelay = 2.0f;  // seconds of game time
  static constexpr float kFallGravity = 0.5f;
  static constexpr float kThrowX = 0.75f, kThrowY = 1.2f;
  static constexpr int32_t kPoints = 800;

  void Fields(engine::FieldVisitor& v) override {
    v("routes", routes);
    v("routeToGo", routeToGo);
    v("tParam", tParam);
    v("objectPosition", objectPosition);
    v("speedModifier", speedModifier);
    v("runAllowed", runAllowed);
    v("isDead", isDead);
    v("col", col);
    v("anim", anim);
    v("rb", rb);
    v("camera", camera);
    v("camPos", camPos);
    v("speed", speed);
    v("birdCount", birdCount);
    v("sound", sound);
  }

  void Load() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Object& other) override;

  // Flies route `route` from the current tParam to its end, then readies the next one.
  engine::Task GoByTheRoute(int32_t route);
  engine::Task Revive();

 private:
  engine::Object* Route(int32_t index) const;
  void KnockDown(const engine::Object& hammer);
  void Face();
};

}  // namespace game
