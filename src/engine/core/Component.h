#pragma once
// Components: the parts attached to a scene object. Engine components (sprites, colliders, bodies,
// tile maps, ...) and the game's behaviours are all components; each kind declares its fields once.
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

namespace engine {

class Behaviour;
class Object;
class World;
struct Services;

// Declares a component kind's name; use once in each concrete class body. A kind is never the
// base of another kind: looking a kind up on an object matches that kind exactly (see As).
#define FP_KIND(Name)                         \
 public:                                      \
  static constexpr const char* kKind = #Name; \
  static constexpr char kKindTag = 0;         \
  using KindClass = Name;                     \
  const char* Kind() const override {         \
    return kKind;                             \
  }                                           \
  const void* KindTag() const override {      \
    return &kKindTag;                         \
  }

class Component {
 public:
  virtual ~Component() = default;
  virtual const char* Kind() const = 0;
  // One address per kind, compared where objects are searched for a kind every frame.
  virtual const void* KindTag() const = 0;
  // Lists the kind's fields in declaration order (see FieldVisitor).
  virtual void Fields(FieldVisitor&) {}

  // This component as a behaviour, or null: cheaper than a dynamic_cast on every contact.
  virtual Behaviour* AsBehaviour() { return nullptr; }

  Object& object() const { return *owner_; }
  World& world() const;
  Services& services() const;

  // Engine hooks, in the order they run:
  // after the object tree and every field of it are in place (scene load or copy), before any load
  // step of a behaviour;
  virtual void OnEnterWorld() {}
  // when the object becomes active or inactive in the hierarchy;
  virtual void OnActiveChanged(bool /*activeInHierarchy*/) {}
  // when the object is destroyed, while it can still be read; the object's handles are already
  // empty and its sequences ended. Must not create or destroy objects.
  virtual void OnLeaveWorld() {}

 private:
  friend class World;
  Object* owner_ = nullptr;
};

// The component as a T, or null: a kind by its tag, anything else (a base such as Behaviour) by
// dynamic_cast. The same answer as a dynamic_cast, at the cost of one virtual call for a kind.
template <class T>
T* As(Component* c) {
  if constexpr (requires { typename T::KindClass; }) {
    if constexpr (std::is_same_v<typename T::KindClass, T>)
      return c && c->KindTag() == &T::kKindTag ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  } else {
    return dynamic_cast<T*>(c);
  }
}
template <class T>
const T* As(const Component* c) {
  return As<T>(const_cast<Component*>(c));
}

// The handle of a component's object (defined where Object is complete).
ObjectHandle OwnerHandle(const Component& c);

template <class T>
bool Ref<T>::Assign(Component* c) {
  if (!c) {
    owner_.Reset();
    comp_ = nullptr;
    return true;
  }
  T* t = dynamic_cast<T*>(c);
  if (!t) return false;
  owner_ = OwnerHandle(*c);
  comp_ = t;
  return true;
}

}  // namespace engine
