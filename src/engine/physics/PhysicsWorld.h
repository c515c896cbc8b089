#pragma once
// The game's 2D physics: rigid bodies with box colliders, triggers, one-way platforms and tile-map
// rows, stepped at a fixed rate, with contact events and ray casts. Every value that goes in or
// comes out is in game units (positions, sizes, velocities, impulses, gravity); Box2D works on a
// copy of the world ten times larger (see Scale.h), which nobody outside this service sees.
//
// Handles (BodyId, ColliderId) go stale when their body or collider is destroyed; calls with a
// stale or null handle do nothing and getters return zeros.
//
// Nothing here may be called from inside Step: the world hands out no callbacks. Contacts are
// collected after each step and taken with TakeEvents.
//
// Determinism: the same calls in the same order with the same values give bitwise the same
// positions and the same events.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Aabb.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/BoxDef.h"
#include "engine/physics/Constraints.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/FixtureGrid.h"
#include "engine/physics/Ids.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/Records.h"
#include "engine/physics/Scale.h"
#include "engine/physics/TileRowCollider.h"
#include "engine/physics/TileRowDef.h"
#include "engine/physics/WorldDef.h"

class b2World;

namespace engine::physics {

class LayerFilter;
class ContactGate;
class TileRowCollider;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(const WorldDef& def = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- World -------------------------------------------------------------------------------
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  const LayerMatrix& Layers() const { return layers_; }
  // Changes the matrix; pairs already in contact are filtered again at the next step.
  void SetLayersCollide(int a, int b, bool collides);

  // --- Bodies ------------------------------------------------------------------------------
  BodyId CreateBody(const BodyDef& def);
  // Destroys the body with its colliders; their contacts end (TriggerLeft / SolidEnded, delivered
  // with the next TakeEvents). The body of a tile map cannot be destroyed here.
  void DestroyBody(BodyId body);
  bool IsAlive(BodyId body) const;
  BodyType Type(BodyId body) const;

  // A teleport: no sweep in between, velocity kept, the body woken. New contacts appear at the
  // next step.
  void SetTransform(BodyId body, Vec2 position, float angle);
  void SetPosition(BodyId body, Vec2 position);
  // Read every step for every body: inline.
  Vec2 Position(BodyId body) const {
    const BodyRecord* r = bodies_.Find(body.index, body.generation);
    return r != nullptr ? FromB2(r->body->GetPosition()) : Vec2{};
  }
  float Angle(BodyId body) const {
    const BodyRecord* r = bodies_.Find(body.index, body.generation);
    return r != nullptr ? r->body->GetAngle() : 0.0f;
  }

  Vec2 Velocity(BodyId body) const {
    const BodyRecord* r = bodies_.Find(body.index, body.generation);
    return r != nullptr ? FromB2(r->body->GetLinearVelocity()) : Vec2{};
  }
  // Ignored while the body is frozen (Constraints::FreezeAll).
  void SetVelocity(BodyId body, Vec2 velocity);
  float AngularVelocity(BodyId body) const;
  void SetAngularVelocity(BodyId body, float radiansPerSecond);
  // A change of momentum: the velocity changes by impulse / mass at once. Dynamic bodies only;
  // ignored while frozen.
  void ApplyImpulse(BodyId body, Vec2 impulse);

  float Mass(BodyId body) const;
  void SetMass(BodyId body, float mass);
  float GravityScale(BodyId body) const;
  // While frozen the value is kept and takes effect on release.
  void SetGravityScale(BodyId body, float scale);
  Constraints GetConstraints(BodyId body) const;
  void SetConstraints(BodyId body, Constraints constraints);
  bool IsAwake(BodyId body) const;

  // --- Colliders ---------------------------------------------------------------------------
  // Adds a box to the body; a null handle for a dead body.
  ColliderId AddBox(BodyId body, const BoxDef& def);
  // Its contacts end (delivered with the next TakeEvents). A tile map's collider goes with
  // DestroyTileRows instead.
  void RemoveCollider(ColliderId collider);
  bool IsAlive(ColliderId collider) const;
  // Disabling ends the collider's contacts at once (events with the next TakeEvents) and takes it
  // out of queries; enabling puts it back, and its contacts begin again at the next step.
  void SetEnabled(ColliderId collider, bool enabled);
  bool IsEnabled(ColliderId collider) const {
    const ColliderRecord* c = colliders_.Find(collider.index, collider.generation);
    return c != nullptr && c->def.enabled;
  }
  // Reshapes a box in place (for instance when its owner is mirrored); its contacts carry on.
  void SetBox(ColliderId collider, Vec2 center, Vec2 halfSize, float angle = 0);
  // The collider's box as the game set it (center and half size in its body's frame).
  BoxDef Box(ColliderId collider) const;
  // The world box around the collider as it stands now, in game units, without Box2D's skin
  // (a disabled box still has its bounds). For a tile map: the box around its occupied cells.
  Aabb Bounds(ColliderId collider) const;
  BodyId BodyOf(ColliderId collider) const;
  Owner OwnerOf(ColliderId collider) const;
  int LayerOf(ColliderId collider) const;
  bool IsTrigger(ColliderId collider) const;

  // --- Tile maps ---------------------------------------------------------------------------
  // A static body holding one tile map's cells as merged rows; owned by the world and valid until
  // DestroyTileRows or the world's end.
  TileRowCollider& CreateTileRows(const TileRowDef& def);
  void DestroyTileRows(TileRowCollider& tiles);
  // Rebuilds every tile-map row changed since the last rebuild. Step and the queries do it
  // themselves first.
  void FlushTiles();

  // --- Stepping and events -----------------------------------------------------------------
  // Advances the world by dt seconds (the game always passes 0.02) and collects its contacts.
  void Step(float dt);
  // Every event since the last call, in this order: TriggerEntered, TriggerStayed, TriggerLeft,
  // SolidStayed, SolidEnded; within a kind by collider ids, each pair as two events, one for each
  // side. Ends caused by disabling, removing or destroying come with the ends of the next step.
  std::vector<ContactEvent> TakeEvents();
  // The same into a list kept by the caller, which keeps its room from step to step.
  void TakeEvents(std::vector<ContactEvent>& out) { tracker_.Take(out); }
  // Sides not told of some kinds of event, by owner (ContactTracker::SetUntold).
  void SetUntold(const std::vector<std::uint8_t>* byOwner) { tracker_.SetUntold(byOwner); }

  // --- Queries -----------------------------------------------------------------------------
  // The closest hit on the ray, among colliders on the layers of `layerMask` (bit i = layer i),
  // triggers only when asked. The direction need not be unit length. A ray that starts inside a
  // collider, or on its surface pointing into it, hits it at distance 0. Box2D's skin is not
  // part of what a ray meets: a body resting on the ground floats about 0.0015 above it. A
  // one-way platform is met only by a ray from on or above its top, and not by one from a caster
  // moving at `casterVelocity` that rises away from it (so feet jumping up through it find no
  // ground there).
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float length,
                                std::uint32_t layerMask = kAllLayers, bool includeTriggers = false,
                                std::optional<Vec2> casterVelocity = std::nullopt);
  // Every collider that overlaps the box with a positive area, in id order.
  std::vector<ColliderId> QueryOverlap(const Aabb& box, std::uint32_t layerMask = kAllLayers,
                                       bool includeTriggers = false);
  // Whether a collider on the layers of `layerMask` has a box that reaches `box`: when none has,
  // no ray cast inside the box can hit (see NearQuery.h).
  bool AnyColliderNear(const Aabb& box, std::uint32_t layerMask = kAllLayers,
                       bool includeTriggers = false);

  // --- For measurements --------------------------------------------------------------------
  // The Box2D world itself (in its units) and the solver passes a step takes, read by the
  // benchmarks that compare the game with a bare world of the same bodies.
  const b2World& Box2D() const { return *world_; }
  int VelocityIterations() const { return velocityIterations_; }
  int PositionIterations() const { return positionIterations_; }
  // Rises whenever a body or a Box2D fixture is made, destroyed or reshaped.
  std::uint64_t ShapeVersion() const { return shapeVersion_; }

 private:
  friend class TileRowCollider;

  BodyRecord* FindBody(BodyId id);
  const BodyRecord* FindBody(BodyId id) const;
  ColliderRecord* FindCollider(ColliderId id);
  const ColliderRecord* FindCollider(ColliderId id) const;

  // Fixture plumbing shared with TileRowCollider.
  b2Fixture* CreateFixture(std::uint32_t colliderIndex, Vec2 center, Vec2 halfSize, float angle);
  void DestroyFixture(b2Fixture* fixture);
  void WakeOverlapping(const b2Fixture* fixture);
  void WakeTouching(const b2Fixture* fixture);
  void Refilter(std::uint32_t colliderIndex);
  ColliderId NewTileCollider(TileRowCollider* tiles, const TileRowDef& def, BodyId& body);

  LayerMatrix layers_;
  int velocityIterations_;
  int positionIterations_;
  BodyTable bodies_;
  int sleepers_ = 0;
  std::uint64_t shapeVersion_ =
      0;  // bodies that may fall asleep; with none, nothing ever needs waking
  // Indices of the bodies held by Constraints::FreezeAll, ascending (the order Step pins them in).
  std::vector<std::uint32_t> frozen_;
  ColliderTable colliders_;
  ContactTracker tracker_;
  FixtureGrid grid_;  // every fixture by where it stands, for ray casts
  std::vector<std::unique_ptr<TileRowCollider>> tileMaps_;  // in creation order
  std::unique_ptr<LayerFilter> filter_;
  std::unique_ptr<ContactGate> gate_;
  std::unique_ptr<b2World> world_;  // last: destroyed first, before what it points to
};

}  // namespace engine::physics
