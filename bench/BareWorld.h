#pragma once
// The floor a frame's simulation is measured against: a bare Box2D world holding copies of the
// bodies and fixtures of a scene's physics world as they stand (types, places, velocities, masses,
// gravity scales, shapes, sensors, friction; sleep as the game has it), with the layer matrix as
// Box2D's own category and mask bits and no listener. Stepped at the game's fixed step with the
// same solver passes, it costs what Box2D alone costs for that scene.
#include <box2d/box2d.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

class BareWorld {
 public:
  explicit BareWorld(const engine::physics::PhysicsWorld& source)
      : world_(std::make_unique<b2World>(source.Box2D().GetGravity())),
        velocityIterations_(source.VelocityIterations()),
        positionIterations_(source.PositionIterations()) {
    const engine::physics::LayerMatrix& layers = source.Layers();
    const b2World& from = source.Box2D();
    // Box2D lists bodies newest first; copying them oldest first keeps the creation order.
    std::vector<const b2Body*> order;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) order.push_back(b);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const b2Body& b = **it;
      b2BodyDef bd;
      bd.type = b.GetType();
      bd.position = b.GetPosition();
      bd.angle = b.GetAngle();
      bd.linearVelocity = b.GetLinearVelocity();
      bd.angularVelocity = b.GetAngularVelocity();
      bd.gravityScale = b.GetGravityScale();
      bd.fixedRotation = b.IsFixedRotation();
      bd.allowSleep = b.IsSleepingAllowed();
      bd.awake = b.IsAwake();
      bd.enabled = b.IsEnabled();
      bd.bullet = b.IsBullet();
      b2Body* copy = world_->CreateBody(&bd);
      ++bodies_;
      std::vector<const b2Fixture*> fixtures;
      for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
        b2FixtureDef fd;
        fd.shape = (*f)->GetShape();
        fd.density = (*f)->GetDensity();
        fd.friction = (*f)->GetFriction();
        fd.restitution = (*f)->GetRestitution();
        fd.isSensor = (*f)->IsSensor();
        fd.filter = (*f)->GetFilterData();
        const int layer = std::countr_zero(static_cast<unsigned>(fd.filter.categoryBits));
        std::uint16_t mask = 0;
        for (int other = 0; other < engine::physics::LayerMatrix::kMaxLayers; ++other)
          if (layers.Collides(layer, other))
            mask |= static_cast<std::uint16_t>(engine::physics::LayerMatrix::Bit(other));
        fd.filter.maskBits = mask;
        copy->CreateFixture(&fd);
        ++fixtures_;
      }
      if (b.GetType() == b2_dynamicBody) {
        b2MassData mass;
        b.GetMassData(&mass);
        copy->SetMassData(&mass);
      }
    }
  }

  // What the copy depends on apart from places and speeds: the bodies with their kinds and their
  // fixtures' shapes and flags, as a hash. Equal hashes: the same bodies and shapes.
  static std::uint64_t ShapeHash(const engine::physics::PhysicsWorld& source) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const b2Body* b = source.Box2D().GetBodyList(); b; b = b->GetNext()) {
      const int type = b->GetType();
      mix(&type, sizeof type);
      for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        const bool sensor = f->IsSensor();
        const std::uint16_t category = f->GetFilterData().categoryBits;
        mix(&sensor, sizeof sensor);
        mix(&category, sizeof category);
        if (f->GetType() == b2Shape::e_polygon) {
          const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
          mix(poly->m_vertices, sizeof(b2Vec2) * static_cast<std::size_t>(poly->m_count));
        }
      }
      const int end = -1;
      mix(&end, sizeof end);
    }
    return h;
  }

  // The physics world of a scene, or null when it has none.
  static const engine::physics::PhysicsWorld* Of(engine::World& w) {
    auto* scene = w.system<engine::physics::PhysicsScene>();
    return scene ? &scene->physics() : nullptr;
  }

  // A step that is not measured (contacts made after a build); apart from Step for profilers.
  [[gnu::noinline]] void Warm() {
    world_->Step(engine::Time::kFixedStep, velocityIterations_, positionIterations_);
  }
  // Out of line, so that a profiler can count it apart from the game's own steps.
  [[gnu::noinline]] void Step() {
    world_->Step(engine::Time::kFixedStep, velocityIterations_, positionIterations_);
  }
  int bodies() const { return bodies_; }
  int fixtures() const { return fixtures_; }

 private:
  std::unique_ptr<b2World> world_;
  int velocityIterations_, positionIterations_;
  int bodies_ = 0, fixtures_ = 0;
};

}  // namespace bench
