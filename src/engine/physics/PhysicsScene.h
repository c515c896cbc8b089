#pragma once
// The physics of one scene: binds the scene's rigid bodies, box colliders and solid tile maps to a
// PhysicsWorld, keeps bodies and object placements in step, and delivers contact events to the
// behaviours on the objects that own the colliders — after each step, never inside it.
//
// Placement rules: before each step, a body whose object was moved by code (a teleport, walking by
// translation, a new parent that moved) is placed where its object now stands, keeping its
// velocity; colliders follow their object's placement relative to the body (so a mirrored object
// mirrors its child colliders). After the step, every moving body's object is placed where the
// body ended.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/physics/BoxDef.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
struct ProjectSettings;
namespace tiles {
class TileMap;
}
}  // namespace engine

namespace engine::physics {

class RigidBody;
class BoxCollider;
class TileRowCollider;

class PhysicsScene : public WorldSystem {
 public:
  PhysicsScene(World& world, const ProjectSettings* settings);
  ~PhysicsScene() override;

  PhysicsWorld& physics() { return physics_; }
  int LayerIndex(const std::string& name) const;

  // Registration, from the components' engine hooks.
  void AddBody(RigidBody& rb);
  void RemoveBody(RigidBody& rb);
  void AddCollider(BoxCollider& c);
  void RemoveCollider(BoxCollider& c);
  void SetColliderEnabled(BoxCollider& c);  // applies c.enabled() and the object's activity
  void ActivityChanged(Object& o);
  void AddTileMap(tiles::TileMap& map);
  void RemoveTileMap(tiles::TileMap& map);

  BodyId BodyOf(const RigidBody& rb) const;
  ColliderId ColliderOf(const BoxCollider& c) const;
  // Whether the scene has bodies the steps move (a menu has none).
  bool HasBodies() const { return !bodies_.empty(); }
  Object* ObjectOf(Owner owner) const;

  // One fixed step: placements to bodies, the step, bodies to placements, contact handlers.
  void Step(float dt);
  // Brings changed tiles and moved bodies into the physics world before a query.
  void PrepareQuery();

 private:
  struct BodyEntry {
    RigidBody* rb = nullptr;
    ObjectHandle object;
    BodyId id;
    uint64_t serial = 0;  // creation order
    uint64_t syncedVersion = 0;
    bool frozenByInactivity = false;
    bool queued = false;                // in placeQueue_
    BodyEntry* nextOnObject = nullptr;  // another body on the same object (rare)
  };
  // The parts of a collider's shape that depend on turns and scales alone (its half size, its
  // angle in the body) and what they were worked out from, bit for bit: a collider that only
  // moved with its body takes no square root, sine, cosine or arc tangent.
  struct ShapeTurn {
    bool made = false;
    float linear[4] = {};  // the collider object's world a, b, c, d
    Vec2 size;
    float bodyAngle = 0;
    Vec2 halfSize;
    float angle = 0;
    float cs = 1, sn = 0;  // of -bodyAngle
    // When the collider's centre is its body object's own place (see CentredOnBody), the whole
    // shape follows from these turns alone, and stands while they do.
    bool centred = false;
    const Object* bodyObject = nullptr;
    uint64_t objectTurn = 0, bodyTurn = 0;
  };
  struct ColliderEntry {
    BoxCollider* collider = nullptr;
    ObjectHandle object;
    BodyId body;
    bool ownBody = false;  // a static body made just for this collider
    ColliderId id;
    BoxDef shape;
    // What the shape was last worked out from: while these stay, so does the shape.
    uint64_t shapeVersion = 0;
    Vec2 shapeSize, shapeOffset;
    ShapeTurn turn;
  };
  struct TileEntry {
    tiles::TileMap* map = nullptr;
    ObjectHandle object;
    TileRowCollider* rows = nullptr;
  };

  BodyEntry* FindBody(const RigidBody& rb);
  RigidBody* BodyFor(Object& o) const;  // the nearest rigid body up the hierarchy
  static BoxDef ShapeOf(const BoxCollider& c, const Object& bodyObject, ShapeTurn& turn);
  static bool CentredOnBody(const BoxCollider& c, const Object& bodyObject);
  static bool ShapeStands(const BoxCollider& c, const Object& bodyObject, const ShapeTurn& turn);
  void PlaceBodies();
  void PlaceMovedBodies();
  void QueueBodiesUnder(Object& moved);
  void QueueBodiesOn(const Object& o) {
    if (o.id() >= bodyOfObject_.size()) return;
    for (BodyEntry* e = bodyOfObject_[o.id()]; e; e = e->nextOnObject) {
      if (e->queued) continue;
      e->queued = true;
      placeQueue_.push_back(e);
    }
  }
  void ReadBackBodies();
  void SyncTiles();
  void Deliver(const std::vector<ContactEvent>& events);
  void SetOwner(const Object& o);
  BodyEntry*& FirstBodyOn(const Object& o);

  World& world_;
  // By owner, the kinds of contact event (bit 1 << ContactKind) that nothing on it would be told
  // of, as Deliver found out: the tracker queues none of them. Made when the world's structure
  // stood at untoldVersion_; a side given a component since is told again until found out anew
  // (from the next step's events, when a contact handler gave it the component).
  std::vector<std::uint8_t> untold_;
  std::uint64_t untoldVersion_ = 0;
  void KeepUntold();
  void Untold(Owner owner, std::uint8_t kinds);
  PhysicsWorld physics_;
  std::map<const RigidBody*, BodyEntry> bodies_;
  std::vector<BodyEntry*> bodyOrder_;  // creation order, for deterministic sync
  // By object id (ids are creation serials, never reused): the first body on the object.
  std::vector<BodyEntry*> bodyOfObject_;
  uint64_t nextBodySerial_ = 0;
  std::map<const BoxCollider*, ColliderEntry> colliders_;
  std::vector<ColliderEntry*> colliderOrder_;
  std::vector<Object*> moved_;          // scratch: the world's moved objects
  std::vector<BodyEntry*> placeQueue_;  // scratch: bodies that may have been moved by code
  std::vector<Object*> underMoved_;     // scratch: objects left to visit under a moved one
  std::vector<TileEntry> tileMaps_;
  std::vector<ContactEvent> events_;  // scratch: the events of the last step
  Collision collision_;               // scratch: what a solid contact handler is shown
  struct OwnerEntry {
    ObjectHandle object;
    // Which of the object's first 64 components are behaviours, bit i for component i, as seen
    // when it had `counted` components: components are only ever added, never taken away.
    std::size_t counted = 0;
    std::uint64_t behaviours = 0;
    // The contact handlers none of those behaviours has (Behaviour::ContactHandler bits): a
    // crowd's monsters touch each other and the ground every step, and nothing listens.
    std::uint8_t lacking = 0;
  };
  std::uint64_t BehavioursOf(OwnerEntry& owner, const Object& o);
  std::vector<OwnerEntry> owners_;  // by owner (object) id
};

// Makes the physics scene of a fresh world (the app calls this when a scene is created).
void InstallPhysics(World& w);
// One physics step of a world that has a physics scene.
void StepPhysics(World& w, float dt);

}  // namespace engine::physics
