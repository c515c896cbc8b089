#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy, a local transform and
// its components. Objects are created and destroyed only through their World.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t id() const { return id_; }  // creation serial within the world, never reused
  World& world() const { return *world_; }
  ObjectHandle handle() const { return ObjectHandle(life_); }
  bool destroyed() const { return destroyed_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const char* t) const { return tag_ == t; }
  const std::string& layer() const { return layer_; }
  void SetLayer(std::string l) { layer_ = std::move(l); }

  bool activeSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // Hierarchy.
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Object* FindChild(const std::string& name) const;
  // Re-parents this object (null: to the scene root). With keepWorld the world placement stays.
  void SetParent(Object* parent, bool keepWorld = true);
  size_t SiblingIndex() const;
  // Path from the scene root, e.g. "Grid/BrickMap"; same-named siblings get "[k]" after the first.
  std::string Path() const;

  // Local transform.
  const Transform& local() const { return local_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalScale(Vec3 s);
  void SetLocalRotation(float degrees);
  Vec3 localPosition() const { return local_.position; }
  Vec3 localScale() const { return local_.scale; }

  // World placement. Worked out once per change of this object's or an ancestor's placement
  // (TransformVersion), in the same order of operations every time, so a cached value has the
  // very bits a fresh one would.
  const Affine& LocalToWorld() const;
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  void Translate(Vec3 worldDelta) { SetPosition(Position() + worldDelta); }
  Vec3 LossyScale() const { return LocalToWorld().LossyScale(); }
  float Rotation() const;
  // Adds to the local rotation about z.
  void Rotate(float degrees) { SetLocalRotation(local_.rotation + degrees); }
  // Increases whenever this object's or an ancestor's placement changes.
  uint64_t TransformVersion() const;
  // Increases whenever this object's or an ancestor's turn or scale changes, or the chain of
  // ancestors does: while it stays, so do the bits of LocalToWorld's a, b, c and d, and Rotation.
  uint64_t TurnVersion() const;

  // The template this object is a copy of (its root), or empty.
  const std::string& sourceTemplate() const { return sourceTemplate_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const;
  Component* GetByKind(const std::string& kind) const;

 private:
  friend class World;
  friend class SceneBuilder;
  Object(World& w, uint64_t id);
  void MarkTransformChanged(bool turned);
  const Affine& LocalAffine() const;

  World* world_;
  uint64_t id_;
  std::shared_ptr<Liveness> life_;
  std::string name_, tag_, layer_;
  std::string sourceTemplate_;
  bool active_ = true;
  bool destroyed_ = false;
  bool movedQueued_ = false;  // listed in the world's moved objects
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform local_;
  uint64_t transformVersion_ = 0;
  uint64_t turnVersion_ = 0;  // the transformVersion_ of the last change of turn, scale or parent
  // Caches of the placement maps, each with the version it was made from (0: none yet). Most
  // changes only move an object: the turn and scale they were worked out from are kept too, so
  // the sines, cosines and arc tangents are taken again only when those change.
  mutable Affine localAffine_;
  mutable uint64_t localAffineVersion_ = 0;
  mutable float localAffineRotation_ = 0;
  mutable Vec3 localAffineScale_;
  mutable Affine worldAffine_;
  mutable uint64_t worldAffineVersion_ = 0;
  mutable float worldRotation_ = 0;
  mutable uint64_t worldRotationTurn_ = 0;  // the TurnVersion it was made from
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Object::GetInChildren() const {
  if (T* t = Get<T>()) return t;
  for (Object* c : children_)
    if (T* t = c->GetInChildren<T>()) return t;
  return nullptr;
}

}  // namespace engine
