/*
 * Wraps a Box2D world behind generation-checked handles. Two tables hold body and collider records
 * that point at each other by slot index; an enabled box also has one Box2D fixture, while a tile
 * map's collider points to a TileRowCollider that holds its fixtures. Changes that make, move or
 * drop a fixture also have to reach the fixture grid used for ray casts and the shape version, and
 * dropped pairs go through the contact tracker. A step flushes changed tiles, runs the solver,
 * returns frozen bodies to their pins, then updates the grid and collects contacts; queries flush
 * tiles first too.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BodyMass.h"
#include "engine/physics/ContactGate.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/NearQuery.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Scale.h"
#include "engine/physics/TileRowCollider.h"

namespace engine::physics {

namespace {

// Box2D cannot take boxes of no area; this is far below a pixel.
constexpr float kMinHalfSize = 1e-4f;

b2BodyType ToB2Type(BodyType type) {
  switch (type) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

// Mirrored boxes can arrive with negative halves, so the sign is dropped before the minimum is
// applied: (-2, 0) becomes (2, 0.0001).
Vec2 CleanHalfSize(Vec2 half) {
  return {std::max(std::abs(half.x), kMinHalfSize), std::max(std::abs(half.y), kMinHalfSize)};
}

// An index outside the matrix falls back to layer 0, so the collider still gets a category bit the
// matrix knows: -1 and kMaxLayers both give 0.
int CleanLayer(int layer) {
  return layer >= 0 && layer < LayerMatrix::kMaxLayers ? layer : 0;
}

// Wakes the dynamic bodies whose broad-phase boxes meet the queried box, leaving out the body that
// caused the query. Boxes are compared, not exact shapes, so a close neighbour may be woken
// without being touched.
class WakeQuery : public b2QueryCallback {
 public:
  explicit WakeQuery(const b2Body* self) : self_(self) {}
  bool ReportFixture(b2Fixture* f) override {
    b2Body* body = f->GetBody();
    if (body != self_ && body->GetType() == b2_dynamicBody) body->SetAwake(true);
    // Returning true keeps the query going; false would stop it at the first fixture found.
    return true;
  }

 private:
  const b2Body* self_;
};

}  // namespace

// At least one velocity and one position pass is kept, whatever the definition asks for. Box2D
// stores the filter and listener as plain pointers, so both objects have to outlive the world.
PhysicsWorld::PhysicsWorld(const WorldDef& def)
    : layers_(def.layers),
      velocityIterations_(std::max(1, def.velocityIterations)),
      positionIterations_(std::max(1, def.positionIterations)),
      filter_(std::make_unique<LayerFilter>(layers_)),
      gate_(std::make_unique<ContactGate>(colliders_)),
      world_(std::make_unique<b2World>(physics::ToB2(def.gravity))) {
  world_->SetContactFilter(filter_.get());
  world_->SetContactListener(gate_.get());
}

// Defined here because the header only forward-declares LayerFilter, ContactGate and b2World, and
// unique_ptr needs the complete types to delete them.
PhysicsWorld::~PhysicsWorld() = default;

// --- Lookups ------------------------------------------------------------------------------

BodyRecord* PhysicsWorld::FindBody(BodyId id) {
  return bodies_.Find(id.index, id.generation);
}
const BodyRecord* PhysicsWorld::FindBody(BodyId id) const {
  return bodies_.Find(id.index, id.generation);
}
ColliderRecord* PhysicsWorld::FindCollider(ColliderId id) {
  return colliders_.Find(id.index, id.generation);
}
const ColliderRecord* PhysicsWorld::FindCollider(ColliderId id) const {
  return colliders_.Find(id.index, id.generation);
}

// --- World --------------------------------------------------------------------------------

Vec2 PhysicsWorld::Gravity() const {
  return FromB2(world_->GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  world_->SetGravity(physics::ToB2(gravity));
  // Box2D does not apply gravity to sleeping bodies, so without this a resting body would stay
  // where it is after gravity turned.
  for (b2Body* b = world_->GetBodyList(); b != nullptr; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collides) {
  layers_.SetCollides(a, b, collides);
  colliders_.ForEach([&](std::uint32_t index, ColliderRecord&) { Refilter(index); });
}

// A box has at most one fixture and a tile map has one for each run of its rows, so both forms are
// covered; a disabled box has none and is skipped.
void PhysicsWorld::Refilter(std::uint32_t colliderIndex) {
  ColliderRecord& c = colliders_.At(colliderIndex);
  if (c.fixture != nullptr) c.fixture->Refilter();
  if (c.tiles != nullptr) {
    for (auto& [y, row] : c.tiles->rows_) {
      for (auto& run : row.runs) run.fixture->Refilter();
    }
  }
}

// --- Bodies -------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  b2BodyDef bd;
  bd.type = ToB2Type(def.type);
  bd.position = physics::ToB2(def.position);
  bd.angle = def.angle;
  bd.linearVelocity = physics::ToB2(def.velocity);
  bd.gravityScale = def.gravityScale;
  bd.fixedRotation = def.fixedRotation;
  bd.allowSleep = def.allowSleep;
  BodyRecord record;
  record.body = world_->CreateBody(&bd);
  ++shapeVersion_;
  // Only bodies that can fall asleep are counted. While the count is 0, the wake helpers return at
  // once, so each change here needs its match in DestroyBody.
  record.maySleep = def.allowSleep && def.type != BodyType::Static;
  if (record.maySleep) ++sleepers_;
  record.mass = def.mass;
  record.gravityScale = def.gravityScale;
  record.constraints = def.fixedRotation ? Constraints::FreezeRotation : Constraints::None;
  const std::uint32_t index = bodies_.Insert(std::move(record));
  BodyRecord& stored = bodies_.At(index);
  // The slot is stored plus one because Box2D's user data starts at 0: slot 0 is stored as 1 and
  // stays distinct from a body with no record.
  stored.body->GetUserData().pointer = index + 1;
  ApplyMass(stored, colliders_);
  return {index, bodies_.GenerationAt(index)};
}

// Box2D destroys the fixtures along with the body, so they are not destroyed one by one. The pairs
// are ended while the collider slots still have their generations, and the grid lets go of the
// fixtures before their pointers die.
void PhysicsWorld::DestroyBody(BodyId id) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr || r->ownedByTiles) return;
  for (std::uint32_t index : r->colliders) {
    tracker_.EndPairsOf({index, colliders_.GenerationAt(index)});
    colliders_.Erase(index);
  }
  grid_.RemoveBody(r->body);
  world_->DestroyBody(r->body);  // wakes whatever rested on it
  ++shapeVersion_;
  if (r->maySleep) --sleepers_;
  // Step looks up frozen bodies by slot without checking a generation, so an index left here would
  // reach an empty slot or whichever body took it next.
  if (r->constraints == Constraints::FreezeAll) std::erase(frozen_, id.index);
  bodies_.Erase(id.index);
}

bool PhysicsWorld::IsAlive(BodyId id) const {
  return FindBody(id) != nullptr;
}

BodyType PhysicsWorld::Type(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  if (r == nullptr) return BodyType::Static;
  switch (r->body->GetType()) {
    case b2_dynamicBody:
      return BodyType::Dynamic;
    case b2_kinematicBody:
      return BodyType::Kinematic;
    case b2_staticBody:
      break;
  }
  return BodyType::Static;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angle) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr) return;
  // Behaviours often set a place that is already the body's (a bird holding still, the climber
  // pressing into a wall); Box2D would take the body out of its tree and put it back for nothing.
  const b2Vec2 to = physics::ToB2(position);
  // The comparison is exact and in Box2D units. A call that changes nothing also leaves a sleeping
  // body asleep.
  if (r->body->GetPosition() == to && r->body->GetAngle() == angle) return;
  r->body->SetTransform(to, angle);
  grid_.Moved(r->body);
  // A frozen body takes its new place as its pin; otherwise the next Step would pull it back to
  // where it was frozen.
  if (r->constraints == Constraints::FreezeAll) {
    r->pinPosition = r->body->GetPosition();
    r->pinAngle = r->body->GetAngle();
  }
  r->body->SetAwake(true);
  // Whatever sleeps where the body lands has to notice it.
  for (const b2Fixture* f = r->body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    WakeOverlapping(f);
  }
}

void PhysicsWorld::SetPosition(BodyId id, Vec2 position) {
  if (const BodyRecord* r = FindBody(id)) SetTransform(id, position, r->body->GetAngle());
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr || r->constraints == Constraints::FreezeAll) return;
  r->body->SetLinearVelocity(physics::ToB2(velocity));
}

float PhysicsWorld::AngularVelocity(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  return r != nullptr ? r->body->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float radiansPerSecond) {
  BodyRecord* r = FindBody(id);
  // Stricter than SetVelocity: FreezeRotation blocks turning as well, while it still lets the body
  // move.
  if (r == nullptr || r->constraints != Constraints::None) return;
  r->body->SetAngularVelocity(radiansPerSecond);
}

void PhysicsWorld::ApplyImpulse(BodyId id, Vec2 impulse) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr || r->constraints == Constraints::FreezeAll) return;
  // The impulse is scaled like a velocity, so the scale cancels on reading back: with mass 2 in
  // Box2D, an impulse of 6 goes in as 60, adds 30 to the speed there and reads back as 3. The last
  // argument wakes a sleeping body, which would otherwise ignore the push.
  r->body->ApplyLinearImpulseToCenter(physics::ToB2(impulse), true);
}

float PhysicsWorld::Mass(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  return r != nullptr ? r->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr) return;
  // The record keeps the requested mass, which Mass returns; ApplyMass can then restore it
  // whenever fixtures or constraints change.
  r->mass = mass;
  ApplyMass(*r, colliders_);
}

float PhysicsWorld::GravityScale(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  return r != nullptr ? r->gravityScale : 0.0f;
}

void PhysicsWorld::SetGravityScale(BodyId id, float scale) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr) return;
  // Recorded even while frozen, when Box2D's own scale is held at 0; SetConstraints hands the
  // recorded value over on release.
  r->gravityScale = scale;
  if (r->constraints != Constraints::FreezeAll) {
    r->body->SetGravityScale(scale);
    r->body->SetAwake(true);
  }
}

Constraints PhysicsWorld::GetConstraints(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  return r != nullptr ? r->constraints : Constraints::None;
}

// Moves a body between free, rotation-locked and frozen. Freezing records the current place as the
// pin and stops all motion; release restores gravity and wakes the body but does not bring back
// the velocity it had before.
void PhysicsWorld::SetConstraints(BodyId id, Constraints constraints) {
  BodyRecord* r = FindBody(id);
  if (r == nullptr || r->constraints == constraints) return;
  const bool wasFrozen = r->constraints == Constraints::FreezeAll;
  r->constraints = constraints;
  // The list stays sorted and free of duplicates: a body leaves it here on release, and enters at
  // its lower bound on freezing, so adding 5 to {2, 7} gives {2, 5, 7}.
  if (wasFrozen) std::erase(frozen_, id.index);
  if (constraints == Constraints::FreezeAll)
    frozen_.insert(std::lower_bound(frozen_.begin(), frozen_.end(), id.index), id.index);
  b2Body* b = r->body;
  b->SetFixedRotation(constraints != Constraints::None);  // resets the mass data
  if (constraints == Constraints::FreezeAll) {
    r->pinPosition = b->GetPosition();
    r->pinAngle = b->GetAngle();
    b->SetGravityScale(0);
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
  } else if (wasFrozen) {
    b->SetGravityScale(r->gravityScale);
    b->SetAwake(true);
  }
  // Has to come after SetFixedRotation, which recomputes the mass from the fixtures; their density
  // is 0, so the requested mass must be set again.
  ApplyMass(*r, colliders_);
}

bool PhysicsWorld::IsAwake(BodyId id) const {
  const BodyRecord* r = FindBody(id);
  return r != nullptr && r->body->IsAwake();
}

// --- Colliders ----------------------------------------------------------------------------

b2Fixture* PhysicsWorld::CreateFixture(std::uint32_t colliderIndex, Vec2 center, Vec2 halfSize,
                                       float angle) {
  // The material, layer and trigger flag are read from the stored record, so the collider must be
  // in its table before this is called.
  const ColliderRecord& c = colliders_.At(colliderIndex);
  b2PolygonShape shape;
  shape.SetAsBox(halfSize.x * kScale, halfSize.y * kScale, physics::ToB2(center), angle);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.density = 0;  // masses are set explicitly (BodyMass.h)
  fd.friction = c.def.friction;
  fd.restitution = c.def.restitution;
  fd.isSensor = c.def.isTrigger;
  fd.filter.categoryBits = static_cast<std::uint16_t>(LayerMatrix::Bit(c.def.layer));
  fd.filter.maskBits = 0xFFFF;  // the layer matrix decides (LayerFilter)
  // Plus one again, so that 0 can mean no collider.
  fd.userData.pointer = colliderIndex + 1;
  ++shapeVersion_;
  // Box2D clones the shape, so the local polygon may go out of scope afterwards.
  b2Fixture* fixture = bodies_.At(c.body).body->CreateFixture(&fd);
  grid_.Add(fixture);
  return fixture;
}

void PhysicsWorld::DestroyFixture(b2Fixture* fixture) {
  // Box2D ends the fixture's contacts at once and wakes the bodies that touched it.
  grid_.Remove(fixture);
  // The fixture pointer is dead after this, so the grid has to drop it first and the caller has to
  // clear or discard its own copy.
  fixture->GetBody()->DestroyFixture(fixture);
  ++shapeVersion_;
}

// Called when a fixture appears or lands somewhere new, so that sleepers there take part in the
// next step. It uses the broad-phase boxes, which Box2D keeps slightly larger than the shapes.
void PhysicsWorld::WakeOverlapping(const b2Fixture* fixture) {
  // Where no body may sleep, every body is awake already.
  if (sleepers_ == 0) return;
  WakeQuery query(fixture->GetBody());
  for (int i = 0; i < fixture->GetShape()->GetChildCount(); ++i) {
    world_->QueryAABB(&query, fixture->GetAABB(i));
  }
}

// Follows existing contacts, where WakeOverlapping looks at the present place: a body that rested
// on the old shape may lie outside the new one and would otherwise sleep on in mid-air.
void PhysicsWorld::WakeTouching(const b2Fixture* fixture) {
  if (sleepers_ == 0) return;
  b2Body* body = const_cast<b2Body*>(fixture->GetBody());
  body->SetAwake(true);
  for (b2ContactEdge* e = body->GetContactList(); e != nullptr; e = e->next) {
    // The list holds the contacts of the whole body, so those of its other fixtures are passed
    // over.
    if (e->contact->GetFixtureA() == fixture || e->contact->GetFixtureB() == fixture) {
      e->other->SetAwake(true);
    }
  }
}

// A disabled box still gets a record and a handle, but no fixture until SetEnabled makes one from
// the stored definition. Tile-map bodies are refused with a null handle.
ColliderId PhysicsWorld::AddBox(BodyId bodyId, const BoxDef& def) {
  if (FindBody(bodyId) == nullptr || bodies_.At(bodyId.index).ownedByTiles) return {};
  ColliderRecord record;
  record.body = bodyId.index;
  record.def = def;
  record.def.halfSize = CleanHalfSize(def.halfSize);
  record.def.layer = CleanLayer(def.layer);
  const std::uint32_t index = colliders_.Insert(std::move(record));
  BodyRecord& body = bodies_.At(bodyId.index);
  body.colliders.push_back(index);
  ColliderRecord& c = colliders_.At(index);
  if (c.def.enabled) {
    c.fixture = CreateFixture(index, c.def.center, c.def.halfSize, c.def.angle);
    WakeOverlapping(c.fixture);
  }
  // Runs after the fixture exists, because adding or removing one changes what the body's mass has
  // to be spread over.
  ApplyMass(body, colliders_);
  return {index, colliders_.GenerationAt(index)};
}

// The record goes last: its body index and fixture pointer are needed by the steps before it.
void PhysicsWorld::RemoveCollider(ColliderId id) {
  ColliderRecord* c = FindCollider(id);
  if (c == nullptr || c->tiles != nullptr) return;
  tracker_.EndPairsOf(id);
  BodyRecord& body = bodies_.At(c->body);
  body.colliders.erase(std::find(body.colliders.begin(), body.colliders.end(), id.index));
  if (c->fixture != nullptr) DestroyFixture(c->fixture);
  colliders_.Erase(id.index);
  ApplyMass(body, colliders_);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
  return FindCollider(id) != nullptr;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
  ColliderRecord* c = FindCollider(id);
  if (c == nullptr || c->def.enabled == enabled) return;
  c->def.enabled = enabled;
  // Pairs are ended in the tracker before the fixtures go, while the handle is still valid.
  if (!enabled) tracker_.EndPairsOf(id);
  if (c->tiles != nullptr) {
    if (enabled) {
      // Tile fixtures do not come back at once: the rows are only marked, and the next FlushTiles,
      // from Step or a query, rebuilds them. Disabling drops them immediately.
      c->tiles->MarkAllDirty();
    } else {
      c->tiles->DropFixtures();
    }
    return;
  }
  if (enabled) {
    c->fixture = CreateFixture(id.index, c->def.center, c->def.halfSize, c->def.angle);
    WakeOverlapping(c->fixture);
  } else {
    DestroyFixture(c->fixture);
    // Cleared because later calls take a non-null pointer to mean that the box has a live fixture.
    c->fixture = nullptr;
  }
  ApplyMass(bodies_.At(c->body), colliders_);
}

// Stores the new box even when the collider is disabled, so that enabling it later builds the
// fixture with the current shape. The fixture is changed in place rather than remade, which would
// end its contacts.
void PhysicsWorld::SetBox(ColliderId id, Vec2 center, Vec2 halfSize, float angle) {
  ColliderRecord* c = FindCollider(id);
  if (c == nullptr || c->tiles != nullptr) return;
  c->def.center = center;
  c->def.halfSize = CleanHalfSize(halfSize);
  c->def.angle = angle;
  if (c->fixture != nullptr) {
    // Box2D allows a fixture's shape to be changed while its vertex count stays; its contacts
    // then carry on with the new shape. Setting the same transform refreshes the broad-phase box.
    auto* shape = static_cast<b2PolygonShape*>(c->fixture->GetShape());
    shape->SetAsBox(c->def.halfSize.x * kScale, c->def.halfSize.y * kScale, physics::ToB2(center),
                    angle);
    ++shapeVersion_;
    b2Body* body = bodies_.At(c->body).body;
    body->SetTransform(body->GetPosition(), body->GetAngle());
    grid_.Moved(body);
    // Both wakes are needed: the first reaches bodies that touched the old shape, the second
    // sleepers that the new shape now reaches.
    WakeTouching(c->fixture);
    WakeOverlapping(c->fixture);
  }
  ApplyMass(bodies_.At(c->body), colliders_);
}

BoxDef PhysicsWorld::Box(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  return c != nullptr ? c->def : BoxDef{};
}

// Works from the record instead of the fixture, which is why a disabled box has bounds too. A box
// with half size (1, 0.5) turned a quarter in an unturned body at (3, 2) spans x 2.5 to 3.5 and y
// 1 to 3.
Aabb PhysicsWorld::Bounds(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  if (c == nullptr) return {};
  if (c->tiles != nullptr) return c->tiles->Bounds();
  const b2Transform& body = bodies_.At(c->body).body->GetTransform();
  const b2Rot local(c->def.angle);
  const b2Vec2 center = physics::ToB2(c->def.center);
  const float hx = c->def.halfSize.x * kScale, hy = c->def.halfSize.y * kScale;
  b2Vec2 lower(0, 0), upper(0, 0);
  for (int i = 0; i < 4; ++i) {
    // The two low bits of i choose the signs, so 0 to 3 visit the four corners once each.
    const b2Vec2 corner((i & 1) ? hx : -hx, (i & 2) ? hy : -hy);
    const b2Vec2 w = b2Mul(body, center + b2Mul(local, corner));
    // The first corner seeds both limits; starting from (0, 0) would stretch the box of a distant
    // collider to the world origin.
    lower = i == 0 ? w : b2Min(lower, w);
    upper = i == 0 ? w : b2Max(upper, w);
  }
  return {FromB2(lower), FromB2(upper)};
}

// The record holds only the body's slot, so the handle is completed with that slot's current
// generation. This works because a body's colliders are erased together with it.
BodyId PhysicsWorld::BodyOf(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  return c != nullptr ? BodyId{c->body, bodies_.GenerationAt(c->body)} : BodyId{};
}

Owner PhysicsWorld::OwnerOf(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  return c != nullptr ? c->def.owner : kNoOwner;
}

int PhysicsWorld::LayerOf(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  return c != nullptr ? c->def.layer : 0;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
  const ColliderRecord* c = FindCollider(id);
  return c != nullptr && c->def.isTrigger;
}

// --- Tile maps ----------------------------------------------------------------------------

ColliderId PhysicsWorld::NewTileCollider(TileRowCollider* tiles, const TileRowDef& def,
                                         BodyId& bodyOut) {
  // Makes the static body and collider record of a tile map, without fixtures. The body is not
  // counted among the sleepers, since a static body never needs waking.
  b2BodyDef bd;
  bd.type = b2_staticBody;
  bd.position = physics::ToB2(def.origin);
  BodyRecord body;
  body.body = world_->CreateBody(&bd);
  ++shapeVersion_;
  // This mark makes DestroyBody and AddBox refuse the body, leaving DestroyTileRows to take it
  // down.
  body.ownedByTiles = true;
  const std::uint32_t bodyIndex = bodies_.Insert(std::move(body));
  bodies_.At(bodyIndex).body->GetUserData().pointer = bodyIndex + 1;
  bodyOut = {bodyIndex, bodies_.GenerationAt(bodyIndex)};

  ColliderRecord collider;
  collider.body = bodyIndex;
  collider.def.isTrigger = def.isTrigger;
  collider.def.oneWay = def.oneWay;
  collider.def.layer = CleanLayer(def.layer);
  collider.def.owner = def.owner;
  collider.def.friction = def.friction;
  collider.def.restitution = def.restitution;
  collider.tiles = tiles;
  const std::uint32_t index = colliders_.Insert(std::move(collider));
  bodies_.At(bodyIndex).colliders.push_back(index);
  return {index, colliders_.GenerationAt(index)};
}

TileRowCollider& PhysicsWorld::CreateTileRows(const TileRowDef& def) {
  // The list holds pointers, so the returned reference stays valid when the list grows.
  tileMaps_.push_back(std::unique_ptr<TileRowCollider>(new TileRowCollider(*this, def)));
  return *tileMaps_.back();
}

// Does nothing for tile rows this world does not own. Both handles are copied out first, and the
// owning pointer is erased last because that destroys the object `tiles` refers to.
void PhysicsWorld::DestroyTileRows(TileRowCollider& tiles) {
  auto it = std::find_if(tileMaps_.begin(), tileMaps_.end(),
                         [&](const auto& owned) { return owned.get() == &tiles; });
  if (it == tileMaps_.end()) return;
  const ColliderId collider = tiles.Collider();
  const BodyId body = tiles.Body();
  tracker_.EndPairsOf(collider);
  grid_.RemoveBody(bodies_.At(body.index).body);
  world_->DestroyBody(bodies_.At(body.index).body);
  ++shapeVersion_;
  colliders_.Erase(collider.index);
  bodies_.Erase(body.index);
  tileMaps_.erase(it);
}

void PhysicsWorld::FlushTiles() {
  for (auto& tiles : tileMaps_) tiles->Flush();
}

// --- Stepping and events ------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative times. Such a
  // call neither flushes tiles nor collects contacts.
  if (!(dt > 0)) return;
  FlushTiles();
  // Velocity is cleared before the solver runs, so a frozen body does not carry motion into the
  // step or drag what touches it.
  for (const std::uint32_t index : frozen_) {
    BodyRecord& r = bodies_.At(index);
    r.body->SetLinearVelocity(b2Vec2(0, 0));
    r.body->SetAngularVelocity(0);
  }
  world_->Step(dt, velocityIterations_, positionIterations_);
  for (const std::uint32_t index : frozen_) {
    BodyRecord& r = bodies_.At(index);
    // Pushes from other bodies may have moved it within the step.
    if (!(r.body->GetPosition() == r.pinPosition) || r.body->GetAngle() != r.pinAngle) {
      // Done only when the body has really shifted, which spares the broad phase and the grid an
      // update for each frozen body that stayed put.
      r.body->SetTransform(r.pinPosition, r.pinAngle);
      grid_.Moved(r.body);
    }
    // The solver may have left a velocity from those pushes; clearing it keeps Velocity at zero
    // for a frozen body between steps.
    r.body->SetLinearVelocity(b2Vec2(0, 0));
    r.body->SetAngularVelocity(0);
  }
  grid_.Stepped();
  // Comes last, so contacts are collected once frozen bodies are back on their pins.
  tracker_.AfterStep(*world_, colliders_);
}

std::vector<ContactEvent> PhysicsWorld::TakeEvents() {
  return tracker_.Take();
}

// --- Queries ------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float length,
                                            std::uint32_t layerMask, bool includeTriggers,
                                            std::optional<Vec2> casterVelocity) {
  // Tile edits since the last flush have no fixtures yet, so without this the ray would meet the
  // old rows.
  FlushTiles();
  return CastRay(*world_, colliders_, grid_, origin, direction, length, layerMask, includeTriggers,
                 casterVelocity);
}

std::vector<ColliderId> PhysicsWorld::QueryOverlap(const Aabb& box, std::uint32_t layerMask,
                                                   bool includeTriggers) {
  FlushTiles();
  // Unlike the ray cast and the near test, this searches the Box2D world itself and not the grid.
  return OverlapBox(*world_, colliders_, box, layerMask, includeTriggers);
}

bool PhysicsWorld::AnyColliderNear(const Aabb& box, std::uint32_t layerMask, bool includeTriggers) {
  FlushTiles();
  // The namespace is spelled out because the member of the same name hides the free function.
  return physics::AnyColliderNear(grid_, box, layerMask, includeTriggers);
}

}  // namespace engine::physics
