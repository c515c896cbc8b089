#include "engine/core/Object.h"

#include <algorithm>
#include <cstring>

#include "engine/core/World.h"

namespace engine {

Object::Object(World& w, uint64_t id) : world_(&w), id_(id), life_(std::make_shared<Liveness>()) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return !destroyed_;
}

void Object::SetActive(bool active) {
  if (active_ == active || destroyed_) return;
  const bool was = ActiveInHierarchy();
  active_ = active;
  world_->OnActivationChanged(*this, was);
}

Object* Object::FindChild(const std::string& name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || destroyed_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const Affine world = LocalToWorld();
  const bool wasActive = ActiveInHierarchy();
  Object* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  world_->RootOrderChanged(*this, old);
  if (keepWorld) {
    const Affine parentInv = parent ? parent->LocalToWorld().Inverse() : Affine{};
    const Affine l = parentInv * world;
    local_.position = {l.tx, l.ty, l.tz};
    local_.scale = l.LossyScale();
    local_.rotation = l.RotationDegrees();
  }
  MarkTransformChanged(true);
  if (wasActive != ActiveInHierarchy()) world_->OnActivationChanged(*this, wasActive);
}

size_t Object::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots();
  return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

std::string Object::Path() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots();
  size_t same = 0;
  for (const Object* s : siblings) {
    if (s == this) break;
    if (s->name_ == name_) ++same;
  }
  std::string me = name_;
  if (same > 0) me += "[" + std::to_string(same) + "]";
  return parent_ ? parent_->Path() + "/" + me : me;
}

void Object::MarkTransformChanged(bool turned) {
  transformVersion_ = world_->NextTransformVersion();
  if (turned) turnVersion_ = transformVersion_;
  if (!movedQueued_) {
    movedQueued_ = true;
    world_->QueueMoved(*this);
  }
}

void Object::SetLocalPosition(Vec3 p) {
  local_.position = p;
  MarkTransformChanged(false);
}
// The same bits again (a facing set every frame, a body's angle read back unchanged) leave the
// turn as it was; the placement still counts as changed.
void Object::SetLocalScale(Vec3 s) {
  const bool turned = std::memcmp(&s, &local_.scale, sizeof s) != 0;
  local_.scale = s;
  MarkTransformChanged(turned);
}
void Object::SetLocalRotation(float degrees) {
  const bool turned = std::memcmp(&degrees, &local_.rotation, sizeof degrees) != 0;
  local_.rotation = degrees;
  MarkTransformChanged(turned);
}

uint64_t Object::TurnVersion() const {
  uint64_t v = 0;
  for (const Object* o = this; o; o = o->parent_) v = std::max(v, o->turnVersion_);
  return v;
}

uint64_t Object::TransformVersion() const {
  // Versions come from one counter per world, so the newest change anywhere up the chain wins.
  uint64_t v = 0;
  for (const Object* o = this; o; o = o->parent_) v = std::max(v, o->transformVersion_);
  return v;
}

namespace {
// Bit for bit, as -0 and 0 give different signs through sin and atan2.
bool SameBits(const void* a, const void* b, size_t n) {
  return std::memcmp(a, b, n) == 0;
}
}  // namespace

const Affine& Object::LocalAffine() const {
  // Every change of local_ takes a new version.
  if (localAffineVersion_ == transformVersion_) return localAffine_;
  if (localAffineVersion_ != 0 &&
      SameBits(&localAffineRotation_, &local_.rotation, sizeof(float)) &&
      SameBits(&localAffineScale_, &local_.scale, sizeof(Vec3))) {
    // Only moved: Affine::From takes the translation as it is.
    localAffine_.tx = local_.position.x;
    localAffine_.ty = local_.position.y;
    localAffine_.tz = local_.position.z;
  } else {
    localAffine_ = Affine::From(local_);
    localAffineRotation_ = local_.rotation;
    localAffineScale_ = local_.scale;
  }
  localAffineVersion_ = transformVersion_;
  return localAffine_;
}

const Affine& Object::LocalToWorld() const {
  const uint64_t v = TransformVersion();
  if (worldAffineVersion_ != v) {
    // Composed from this object up, as it always was: reusing the parent's world map would
    // associate the products the other way and round differently.
    Affine m = LocalAffine();
    for (const Object* p = parent_; p; p = p->parent_) m = p->LocalAffine() * m;
    worldAffine_ = m;
    worldAffineVersion_ = v;
  }
  return worldAffine_;
}

float Object::Rotation() const {
  // The rotation depends on the world map's a, b, c and d alone.
  const uint64_t v = TurnVersion();
  if (worldRotationTurn_ != v) {
    worldRotation_ = LocalToWorld().RotationDegrees();
    worldRotationTurn_ = v;
  }
  return worldRotation_;
}

Vec3 Object::Position() const {
  if (!parent_) return local_.position;
  return parent_->LocalToWorld().Apply(local_.position);
}

void Object::SetPosition(Vec3 world) {
  local_.position = parent_ ? parent_->LocalToWorld().Inverse().Apply(world) : world;
  MarkTransformChanged(false);
}

Component* Object::GetByKind(const std::string& kind) const {
  for (auto& c : components_)
    if (kind == c->Kind()) return c.get();
  return nullptr;
}

}  // namespace engine
