/*
 * Mirrors a scene's rigid bodies, box colliders and tile maps into a physics world and carries the
 * results back. Each step places what the game moved, refreshes changed tile rows, advances the
 * simulation, writes poses and velocities to the objects and then tells their behaviours about
 * contacts. Transform versions show what has moved since it was last placed, and owner ids, which
 * are object ids, lead from a contact back to its object. Contacts that no behaviour listens to
 * are marked in a table shared with the physics world.
 */
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Behaviour.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TileRowCollider.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/GridGeometry.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileMap.h"

namespace engine::physics {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Layers are added before the ignored pairs because the pairs are looked up by name. A pair with
// an unknown name yields index -1, which SetCollides ignores. Without settings the definition
// keeps its defaults.
WorldDef MakeDef(const ProjectSettings* settings) {
  WorldDef def;
  if (!settings) return def;
  def.gravity = {0, settings->gravity};
  for (const auto& name : settings->layers) def.layers.Add(name);
  for (const auto& [a, b] : settings->ignoredPairs)
    def.layers.SetCollides(def.layers.IndexOf(a), def.layers.IndexOf(b), false);
  return def;
}

// Compares the geometry only, and exactly; layer, friction and flags play no part.
bool SameShape(const BoxDef& a, const BoxDef& b) {
  return a.center == b.center && a.halfSize == b.halfSize && a.angle == b.angle;
}

}  // namespace

// The physics world gets a pointer to untold_, the table that Deliver fills through Untold and
// KeepUntold clears.
PhysicsScene::PhysicsScene(World& world, const ProjectSettings* settings)
    : world_(world), untoldVersion_(world.StructureVersion()), physics_(MakeDef(settings)) {
  physics_.SetUntold(&untold_);
}

PhysicsScene::~PhysicsScene() = default;

// An empty or unknown layer name falls back to layer 0, the default layer.
int PhysicsScene::LayerIndex(const std::string& name) const {
  const int i = name.empty() ? 0 : physics_.Layers().IndexOf(name);
  return i < 0 ? 0 : i;
}

// The search starts at the object itself, so the nearest body wins: a collider on a child without
// a body of its own joins the body of its closest ancestor that has one.
RigidBody* PhysicsScene::BodyFor(Object& o) const {
  for (Object* p = &o; p; p = p->parent())
    if (RigidBody* rb = p->Get<RigidBody>()) return rb;
  return nullptr;
}

PhysicsScene::BodyEntry* PhysicsScene::FindBody(const RigidBody& rb) {
  auto it = bodies_.find(&rb);
  return it == bodies_.end() ? nullptr : &it->second;
}

BodyId PhysicsScene::BodyOf(const RigidBody& rb) const {
  auto it = bodies_.find(&rb);
  return it == bodies_.end() ? BodyId{} : it->second.id;
}

ColliderId PhysicsScene::ColliderOf(const BoxCollider& c) const {
  auto it = colliders_.find(&c);
  return it == colliders_.end() ? ColliderId{} : it->second.id;
}

// Null both for an id beyond the table and for an object whose handle no longer resolves.
Object* PhysicsScene::ObjectOf(Owner owner) const {
  return owner < owners_.size() ? owners_[owner].object.get() : nullptr;
}

void PhysicsScene::SetOwner(const Object& o) {
  if (o.id() >= owners_.size()) owners_.resize(o.id() + 1);
  owners_[o.id()].object = o.handle();
}

// Head of the list of bodies on one object, linked through nextOnObject. The reference points into
// a vector that grows here, so it must not be kept across a call for another object.
PhysicsScene::BodyEntry*& PhysicsScene::FirstBodyOn(const Object& o) {
  if (o.id() >= bodyOfObject_.size()) bodyOfObject_.resize(o.id() + 1, nullptr);
  return bodyOfObject_[o.id()];
}

// Does nothing for a body already known, which lets AddCollider call it whichever of the two is
// registered first.
void PhysicsScene::AddBody(RigidBody& rb) {
  if (bodies_.count(&rb)) return;
  Object& o = rb.object();
  BodyDef def;
  def.type = rb.type;
  const Vec3 p = o.Position();
  def.position = {p.x, p.y};
  def.angle = o.Rotation() * kDegToRad;
  def.velocity = rb.lastVelocity;
  def.mass = rb.mass;
  def.gravityScale = rb.gravityScale;
  def.fixedRotation = rb.constraints != RigidBody::Constraints::None;
  // Bodies the game steers every frame must never fall asleep with stale contacts.
  def.allowSleep = false;
  BodyEntry e;
  e.rb = &rb;
  e.object = o.handle();
  e.id = physics_.CreateBody(def);
  // The definition can only fix the rotation; freezing the position as well needs the body's id,
  // hence this second step.
  if (rb.constraints == RigidBody::Constraints::FreezeAll)
    physics_.SetConstraints(e.id, Constraints::FreezeAll);
  e.serial = nextBodySerial_++;
  // The body was created at the object's present pose, so the next placement has nothing to do
  // until the object moves again.
  e.syncedVersion = o.TransformVersion();
  // The creation order, the per-object list and the place queue all hold pointers to this map
  // value, so the map must keep its elements at fixed addresses.
  BodyEntry* stored = &bodies_.emplace(&rb, e).first->second;
  bodyOrder_.push_back(stored);
  BodyEntry*& first = FirstBodyOn(o);
  stored->nextOnObject = first;
  first = stored;
  // A body made on an inactive object has to start frozen. A collider still being added is not in
  // the table yet and is passed over there; AddCollider works out its enabled state itself.
  if (!o.ActiveInHierarchy()) ActivityChanged(o);
}

void PhysicsScene::RemoveBody(RigidBody& rb) {
  KeepUntold();  // its contacts' ends are queued now
  auto it = bodies_.find(&rb);
  if (it == bodies_.end()) return;
  physics_.DestroyBody(it->second.id);
  BodyEntry* gone = &it->second;
  // Walks the links rather than the entries, so the head and a later entry are unlinked in the
  // same way.
  BodyEntry** link = &FirstBodyOn(rb.object());
  while (*link && *link != gone) link = &(*link)->nextOnObject;
  if (*link) *link = gone->nextOnObject;
  std::erase(bodyOrder_, gone);
  // The entry may still wait to be placed. Every pointer to it has to go before the map erases it.
  std::erase(placeQueue_, &it->second);
  bodies_.erase(it);
}

// Works out the collider's box in the frame of its body. The size and angle are kept in `turn` and
// redone only when their inputs change; the centre is computed on each call. With the body at (10,
// 5) turned by 90 degrees and the box centred at (10, 7), d is (0, 2), cs is 0 and sn is -1, which
// gives the local centre (2, 0).
BoxDef PhysicsScene::ShapeOf(const BoxCollider& c, const Object& bodyObject, ShapeTurn& turn) {
  const Affine& m = c.object().LocalToWorld();
  const Vec3 center = m.Apply({c.offset.x, c.offset.y, 0});
  const Vec3 bp = bodyObject.Position();
  const float bodyAngle = bodyObject.Rotation() * kDegToRad;
  const float linear[4] = {m.a, m.b, m.c, m.d};
  // Compares bits, not values: 0 and -0 count as different, which costs only a recalculation,
  // while a NaN equals itself and does not force one each time.
  if (!turn.made || std::memcmp(linear, turn.linear, sizeof linear) != 0 ||
      std::memcmp(&c.size, &turn.size, sizeof(Vec2)) != 0 ||
      std::memcmp(&bodyAngle, &turn.bodyAngle, sizeof(float)) != 0) {
    // The half edges of the box as they lie in the world. A size of (2, 1) under a scale of 3
    // gives edges of length 3 and 1.5, which become the half sizes.
    Vec2 ex = m.ApplyVector({c.size.x * 0.5f, 0});
    const Vec2 ey = m.ApplyVector({0, c.size.y * 0.5f});
    if (ex.x < 0) ex = ex * -1.0f;  // a mirrored box is the same box
    turn.made = true;
    std::memcpy(turn.linear, linear, sizeof linear);
    turn.size = c.size;
    turn.bodyAngle = bodyAngle;
    // The lower limit keeps a box of zero size or scale from collapsing to a line or a point.
    turn.halfSize = {std::max(ex.Length(), 1e-4f), std::max(ey.Length(), 1e-4f)};
    float angle = std::atan2(ex.y, ex.x) - bodyAngle;
    // Rounding can leave a tiny angle between a box and a body that are aligned; as SameShape
    // compares exactly, that would count as a change of shape.
    if (std::fabs(angle) < 1e-6f) angle = 0;
    turn.angle = angle;
    turn.cs = std::cos(-bodyAngle);
    turn.sn = std::sin(-bodyAngle);
  }
  // Recorded on every call, even when the cached size and angle were reused, because ShapeStands
  // compares against the latest state.
  turn.centred = CentredOnBody(c, bodyObject);
  turn.bodyObject = &bodyObject;
  turn.objectTurn = c.object().TurnVersion();
  turn.bodyTurn = bodyObject.TurnVersion();
  const float cs = turn.cs, sn = turn.sn;
  const Vec2 d{center.x - bp.x, center.y - bp.y};
  BoxDef def;
  def.center = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
  def.halfSize = turn.halfSize;
  def.angle = turn.angle;
  return def;
}

namespace {
// With an infinite or NaN coordinate the difference of two equal places is NaN, not zero, so
// CentredOnBody has to rule those out.
bool Finite(const Transform& t) {
  return std::isfinite(t.position.x) && std::isfinite(t.position.y) && std::isfinite(t.scale.x) &&
         std::isfinite(t.scale.y) && std::isfinite(t.rotation);
}
}  // namespace

bool PhysicsScene::CentredOnBody(const BoxCollider& c, const Object& bodyObject) {
  // A box with no offset on its body's own object, at the root or one below it: its world
  // centre is worked out as its body's place is, to the same bits (deeper down the two
  // compose the maps in other orders), so their difference is +0 wherever the body stands.
  const Object& o = c.object();
  const Object* p = o.parent();
  // A collider without a rigid body passes the first test too, since its own object then serves as
  // the body's object.
  return &o == &bodyObject && c.offset.x == 0 && c.offset.y == 0 && Finite(o.local()) &&
         (!p || (!p->parent() && Finite(p->local())));
}

// Tells without any matrix work whether ShapeOf would give the same box again. Size and offset are
// plain fields that the game may edit at any time, so they are checked afresh; the turn versions
// stand for the rotation and scale. A character that merely walks passes all of this.
bool PhysicsScene::ShapeStands(const BoxCollider& c, const Object& bodyObject,
                               const ShapeTurn& turn) {
  return turn.made && turn.centred && turn.bodyObject == &bodyObject &&
         std::memcmp(&c.size, &turn.size, sizeof(Vec2)) == 0 && CentredOnBody(c, bodyObject) &&
         c.object().TurnVersion() == turn.objectTurn && bodyObject.TurnVersion() == turn.bodyTurn;
}

// A collider below a rigid body becomes a shape of that body. Any other gets a static body of its
// own at its object's pose, marked by ownBody so that RemoveCollider destroys it too.
void PhysicsScene::AddCollider(BoxCollider& c) {
  if (colliders_.count(&c)) return;
  Object& o = c.object();
  ColliderEntry e;
  e.collider = &c;
  e.object = o.handle();
  Object* bodyObject = &o;
  if (RigidBody* rb = BodyFor(o)) {
    AddBody(*rb);
    e.body = FindBody(*rb)->id;
    bodyObject = &rb->object();
  } else {
    BodyDef def;
    def.type = BodyType::Static;
    const Vec3 p = o.Position();
    def.position = {p.x, p.y};
    def.angle = o.Rotation() * kDegToRad;
    e.body = physics_.CreateBody(def);
    e.ownBody = true;
  }
  BoxDef shape = ShapeOf(c, *bodyObject, e.turn);
  shape.isTrigger = c.isTrigger;
  shape.oneWay = c.oneWay;
  shape.friction = c.friction;
  shape.layer = LayerIndex(o.layer());
  // Added even when switched off, so that SetColliderEnabled can later turn it on by its id.
  shape.enabled = c.enabled() && o.ActiveInHierarchy();
  shape.owner = o.id();
  e.shape = shape;
  // Version, size and offset belong to the shape just made; PlaceBodies skips the collider while
  // all three stand.
  e.shapeVersion = o.TransformVersion();
  e.shapeSize = c.size;
  e.shapeOffset = c.offset;
  e.id = physics_.AddBox(e.body, shape);
  SetOwner(o);
  colliderOrder_.push_back(&colliders_.emplace(&c, e).first->second);
}

void PhysicsScene::RemoveCollider(BoxCollider& c) {
  KeepUntold();  // its contacts' ends are queued now
  auto it = colliders_.find(&c);
  if (it == colliders_.end()) return;
  // The collider goes before the static body that carries it, and the pointer in colliderOrder_
  // before the map entry it points to.
  physics_.RemoveCollider(it->second.id);
  if (it->second.ownBody) physics_.DestroyBody(it->second.body);
  std::erase(colliderOrder_, &it->second);
  colliders_.erase(it);
}

// The state is worked out from the component and its object's activity together, so the call is
// right after a change of either.
void PhysicsScene::SetColliderEnabled(BoxCollider& c) {
  KeepUntold();  // its contacts' ends are queued now
  auto it = colliders_.find(&c);
  if (it == colliders_.end()) return;
  physics_.SetEnabled(it->second.id, c.enabled() && c.object().ActiveInHierarchy());
}

// Looks at the object's own components only; a child affected by the same change needs a call of
// its own.
void PhysicsScene::ActivityChanged(Object& o) {
  const bool active = o.ActiveInHierarchy();
  for (auto& comp : o.components()) {
    if (auto* c = dynamic_cast<BoxCollider*>(comp.get())) SetColliderEnabled(*c);
    if (auto* rb = dynamic_cast<RigidBody*>(comp.get())) {
      BodyEntry* e = FindBody(*rb);
      if (!e) continue;
      // An inactive body holds still until it is active again.
      if (!active && !e->frozenByInactivity) {
        // The flag records that the freeze came from inactivity, so repeated calls change nothing
        // and only such a freeze is lifted.
        e->frozenByInactivity = true;
        physics_.SetConstraints(e->id, Constraints::FreezeAll);
      } else if (active && e->frozenByInactivity) {
        e->frozenByInactivity = false;
        // Takes the constraints the component has now, so a change made while the object was
        // inactive takes effect here.
        physics_.SetConstraints(e->id, rb->constraints);
      }
    }
  }
}

// A map already added, or one without a grid to give cell size and origin, is left alone.
void PhysicsScene::AddTileMap(tiles::TileMap& map) {
  for (auto& t : tileMaps_)
    if (t.map == &map) return;
  const tiles::Grid* grid = map.grid();
  if (!grid) return;
  const tiles::GridGeometry g = grid->Geometry();
  TileRowDef def;
  def.cellSize = g.cellSize;
  def.origin = g.origin;
  def.layer = LayerIndex(map.object().layer());
  def.owner = map.object().id();
  TileEntry e;
  e.map = &map;
  e.object = map.object().handle();
  e.rows = &physics_.CreateTileRows(def);
  SetOwner(map.object());
  // Every row of a fresh map is new to the collider.
  const tiles::TileLayer& layer = map.Layer();
  for (int32_t y : layer.RowIndices()) {
    std::vector<int> xs;
    for (const auto& cell : layer.Row(y)) xs.push_back(cell.x);
    e.rows->SetRow(y, xs);
  }
  // The rows were all handed over above; dropping the dirty marks keeps SyncTiles from setting
  // them a second time.
  map.MutableLayer().TakeDirtyRows();
  tileMaps_.push_back(e);
}

void PhysicsScene::RemoveTileMap(tiles::TileMap& map) {
  KeepUntold();  // its contacts' ends are queued now
  for (auto it = tileMaps_.begin(); it != tileMaps_.end(); ++it)
    if (it->map == &map) {
      physics_.DestroyTileRows(*it->rows);
      tileMaps_.erase(it);
      // The erase has invalidated the iterator, so the loop must end here.
      return;
    }
}

void PhysicsScene::SyncTiles() {
  for (auto& t : tileMaps_) {
    tiles::TileLayer& layer = t.map->MutableLayer();
    if (!layer.HasDirtyRows()) continue;
    // Taking the rows also clears their marks. A row that has lost its last cell gives an empty
    // list, which replaces the old one.
    for (int32_t y : layer.TakeDirtyRows()) {
      std::vector<int> xs;
      for (const auto& cell : layer.Row(y)) xs.push_back(cell.x);
      t.rows->SetRow(y, xs);
    }
  }
}

// Updates bodies and tile rows only; box shapes and the static bodies of lone colliders are
// refreshed by PlaceBodies in the next step.
void PhysicsScene::PrepareQuery() {
  PlaceMovedBodies();
  SyncTiles();
}

void PhysicsScene::QueueBodiesUnder(Object& moved) {
  // A body moves with any of its ancestors. Most moved objects have no children.
  QueueBodiesOn(moved);
  if (moved.children().empty()) return;
  // A member used as the stack, so its storage is reused between calls. The order of the walk does
  // not matter, as the queue is sorted before use.
  std::vector<Object*>& stack = underMoved_;
  stack.assign(moved.children().begin(), moved.children().end());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    QueueBodiesOn(*o);
    stack.insert(stack.end(), o->children().begin(), o->children().end());
  }
}

void PhysicsScene::PlaceMovedBodies() {
  // Only bodies under objects moved since the last time can be out of step; they are placed in
  // creation order, as Box2D's results depend on the order of its calls.
  world_.TakeMoved(moved_);
  for (Object* o : moved_)
    if (!o->destroyed()) QueueBodiesUnder(*o);
  if (placeQueue_.empty()) return;
  std::sort(placeQueue_.begin(), placeQueue_.end(),
            [](const BodyEntry* a, const BodyEntry* b) { return a->serial < b->serial; });
  for (BodyEntry* e : placeQueue_) {
    e->queued = false;
    Object* o = e->object.get();
    if (!o) continue;
    const uint64_t v = o->TransformVersion();
    // Passes over moves that came from the physics itself: if ReadBackBodies leaves an object at
    // version 8 it stores 8, and the body is not placed again until the game moves the object on.
    if (v == e->syncedVersion) continue;
    const Vec3 p = o->Position();
    physics_.SetTransform(e->id, {p.x, p.y}, o->Rotation() * kDegToRad);
    e->syncedVersion = v;
  }
  placeQueue_.clear();
}

// Bodies come first, then the colliders, whose shapes are relative to them.
void PhysicsScene::PlaceBodies() {
  PlaceMovedBodies();
  for (ColliderEntry* ep : colliderOrder_) {
    ColliderEntry& e = *ep;
    Object* o = e.object.get();
    if (!o) continue;
    const BoxCollider& c = *e.collider;
    const uint64_t version = o->TransformVersion();
    // Size and offset carry no version, so they are compared with the values last used.
    if (version == e.shapeVersion && c.size == e.shapeSize && c.offset == e.shapeOffset) continue;
    e.shapeVersion = version;
    e.shapeSize = c.size;
    e.shapeOffset = c.offset;
    Object* bodyObject = o;
    if (e.ownBody) {
      const Vec3 p = o->Position();
      const Vec2 bp = physics_.Position(e.body);
      const float angle = o->Rotation() * kDegToRad;
      // A new version need not mean a new pose, for example after a change of scale, so the static
      // body is moved only when its place or angle differs.
      if (bp.x != p.x || bp.y != p.y || physics_.Angle(e.body) != angle)
        physics_.SetTransform(e.body, {p.x, p.y}, angle);
    } else if (RigidBody* rb = BodyFor(*o)) {
      bodyObject = &rb->object();
    }
    // Moved with its body only: the shape worked out last is the one it would be now.
    if (ShapeStands(c, *bodyObject, e.turn)) continue;
    BoxDef shape = ShapeOf(c, *bodyObject, e.turn);
    // The physics world is told only of a real change; e.shape then remembers what it was given.
    if (!SameShape(shape, e.shape)) {
      physics_.SetBox(e.id, shape.center, shape.halfSize, shape.angle);
      e.shape.center = shape.center;
      e.shape.halfSize = shape.halfSize;
      e.shape.angle = shape.angle;
    }
  }
}

// Copies the simulated poses and velocities to the objects. Static bodies are skipped, since the
// simulation does not move them.
void PhysicsScene::ReadBackBodies() {
  for (BodyEntry* ep : bodyOrder_) {
    BodyEntry& e = *ep;
    Object* o = e.object.get();
    if (!o || e.rb->type == RigidBody::Type::Static) continue;
    const Vec2 p = physics_.Position(e.id);
    const Vec3 now = o->Position();
    // Physics knows no depth, so z stays the object's own. A body at rest is not written, which
    // leaves its transform version alone.
    if (p.x != now.x || p.y != now.y) o->SetPosition({p.x, p.y, now.z});
    // Any other constraint fixes the rotation, so there is no angle to read back.
    if (e.rb->constraints == RigidBody::Constraints::None) {
      const float deg = physics_.Angle(e.id) / kDegToRad;
      // The simulated angle is a world angle: at 90 degrees under a parent turned by 30, the local
      // rotation becomes 60.
      const float parentRot = o->parent() ? o->parent()->Rotation() : 0.0f;
      o->SetLocalRotation(deg - parentRot);
    }
    e.rb->lastVelocity = physics_.Velocity(e.id);
    // Has to follow the writes above; an earlier version would make the next placement push this
    // pose back into the physics world.
    e.syncedVersion = o->TransformVersion();
  }
}

// Returns a cached mask in which bit i is set when component i is a behaviour: a collider followed
// by two behaviours gives binary 110. It is rebuilt when the number of components changes, and
// `lacking` is cleared with it because a new component may bring a handler. Components from the
// 65th on have no bit, and Deliver checks them one by one.
std::uint64_t PhysicsScene::BehavioursOf(OwnerEntry& owner, const Object& o) {
  const auto& components = o.components();
  if (owner.counted != components.size()) {
    owner.counted = components.size();
    owner.behaviours = 0;
    owner.lacking = 0;
    for (std::size_t i = 0; i < components.size() && i < 64; ++i)
      if (components[i]->AsBehaviour()) owner.behaviours |= std::uint64_t{1} << i;
  }
  return owner.behaviours;
}

// Marks add up per owner until KeepUntold clears them.
void PhysicsScene::Untold(Owner owner, std::uint8_t kinds) {
  if (owner >= untold_.size()) untold_.resize(owner + 1, 0);
  untold_[owner] |= kinds;
}

// Withdraws the marks of objects that have gained components, since a new one may want the events.
// An unchanged structure version ends the call at once. Owners are marked only after ObjectOf has
// found them, so untold_ never outgrows owners_.
void PhysicsScene::KeepUntold() {
  if (world_.StructureVersion() == untoldVersion_) return;
  untoldVersion_ = world_.StructureVersion();
  // Components are only ever added: a side whose count stands has the behaviours it had.
  for (std::size_t owner = 0; owner < untold_.size(); ++owner) {
    if (untold_[owner] == 0) continue;
    const Object* o = owners_[owner].object.get();
    if (o && o->components().size() != owners_[owner].counted) untold_[owner] = 0;
  }
}

namespace {
// A kind of event's bit among the untold is its handler's bit.
static_assert(Behaviour::kTriggerEnter == 1 << static_cast<int>(ContactKind::TriggerEntered) &&
              Behaviour::kTriggerStay == 1 << static_cast<int>(ContactKind::TriggerStayed) &&
              Behaviour::kTriggerExit == 1 << static_cast<int>(ContactKind::TriggerLeft) &&
              Behaviour::kCollisionStay == 1 << static_cast<int>(ContactKind::SolidStayed) &&
              Behaviour::kCollisionExit == 1 << static_cast<int>(ContactKind::SolidEnded));

Behaviour::ContactHandler HandlerOf(ContactKind kind) {
  switch (kind) {
    case ContactKind::TriggerEntered:
      return Behaviour::kTriggerEnter;
    case ContactKind::TriggerStayed:
      return Behaviour::kTriggerStay;
    case ContactKind::TriggerLeft:
      return Behaviour::kTriggerExit;
    case ContactKind::SolidStayed:
      return Behaviour::kCollisionStay;
    case ContactKind::SolidEnded:
      break;
  }
  return Behaviour::kCollisionExit;
}
}  // namespace

// Tells each event to the behaviours on its own side, and on the way learns which sides need not
// be told again. The cheap tests come first, as they settle the common case without looking at the
// other object.
void PhysicsScene::Deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& ev : events) {
    Object* self = ObjectOf(ev.owner);
    if (!self) continue;
    // Most sides (tile maps, walls, pieces) have no behaviour to tell: nothing below would run.
    const std::size_t n = self->components().size();
    OwnerEntry& owner = owners_[ev.owner];
    // Must precede the test of `lacking`, which this call clears when components were added.
    const std::uint64_t behaviours = BehavioursOf(owner, *self);
    // With more than 64 components an empty mask proves nothing about the rest, so those objects
    // go through the full loop.
    if (behaviours == 0 && n <= 64) {
      Untold(ev.owner, 0x1F);
      continue;
    }
    // Nor has any of its behaviours a handler for this kind of contact.
    const Behaviour::ContactHandler handler = HandlerOf(ev.kind);
    if (owner.lacking & handler) {
      Untold(ev.owner, handler);
      continue;
    }
    Object* other = ObjectOf(ev.otherOwner);
    // A side destroyed since the step has nobody left to tell, or nothing to name.
    if (!other || !self->ActiveInHierarchy()) continue;
    // A collider switched off or removed by an earlier handler of this delivery touches nothing
    // any more: what the step found it touching is not told (its ends still are).
    const bool ending = ev.kind == ContactKind::TriggerLeft || ev.kind == ContactKind::SolidEnded;
    if (!ending && (!physics_.IsEnabled(ev.collider) || !physics_.IsEnabled(ev.other))) continue;
    // A handler may destroy either side; destroyed objects stay in memory until the frame ends.
    bool handled = false;  // by a behaviour that has a handler for it, or may have one
    std::size_t i = 0;
    for (; i < n && !self->destroyed() && !other->destroyed(); ++i) {
      if (i < 64 && !((behaviours >> i) & 1)) continue;  // no behaviour, nothing to tell
      // Fetched by index each time, because a handler may add components and so move the list's
      // storage.
      Behaviour* b = self->components()[i]->AsBehaviour();
      if (!b) continue;
      if (!b->loaded()) {
        // Whether it has a handler is not settled before it is loaded; counting it as handled
        // keeps the side from being marked as lacking one.
        handled = true;
        continue;
      }
      if (!b->Handles(handler)) continue;
      switch (ev.kind) {
        case ContactKind::TriggerEntered:
          b->OnTriggerEnter(*other);
          break;
        case ContactKind::TriggerStayed:
          b->OnTriggerStay(*other);
          break;
        case ContactKind::TriggerLeft:
          b->OnTriggerExit(*other);
          break;
        case ContactKind::SolidStayed: {
          // One collision kept for every delivery: its points keep their room.
          collision_.other = other;
          // Only the first pointCount entries of the event's points are in use.
          collision_.points.assign(ev.points.begin(), ev.points.begin() + ev.pointCount);
          b->OnCollisionStay(collision_);
          break;
        }
        case ContactKind::SolidEnded:
          b->OnCollisionExit(*other);
          break;
      }
      // Asked again after the call, so only an answer that still holds then counts.
      handled = handled || b->Handles(handler);
    }
    // Reaching n means that no destruction cut the loop short; only then is it known that no
    // behaviour here handles this kind.
    if (i == n && !handled) {
      owner.lacking |= handler;
      Untold(ev.owner, handler);
    }
  }
}

// Outdated marks go first, before the simulation runs with the table. Poses are read back before
// delivery, so handlers see the objects where the step left them, and the events are taken into
// events_ before any handler can change the physics world.
void PhysicsScene::Step(float dt) {
  KeepUntold();
  PlaceBodies();
  SyncTiles();
  physics_.Step(dt);
  ReadBackBodies();
  physics_.TakeEvents(events_);
  Deliver(events_);
}

void InstallPhysics(World& w) {
  w.AddSystem(std::make_unique<PhysicsScene>(w, w.services().settings));
}

// Does nothing in a world where InstallPhysics has not added the system.
void StepPhysics(World& w, float dt) {
  if (PhysicsScene* s = w.system<PhysicsScene>()) s->Step(dt);
}

}  // namespace engine::physics
