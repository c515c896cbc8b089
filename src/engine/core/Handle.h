#pragma once
// Handles to scene objects and their components that turn empty when the object is destroyed.
// Behaviours keep these instead of raw pointers, so a reference to an object that another part of
// the game destroyed reads as empty rather than dangling.
#include <cstdint>
#include <memory>

namespace engine {

class Object;
class Component;

// Shared between an object and every handle to it; the object clears it when it is destroyed.
struct Liveness {
  Object* object = nullptr;
};

class ObjectHandle {
 public:
  ObjectHandle() = default;
  explicit ObjectHandle(std::shared_ptr<Liveness> life) : life_(std::move(life)) {}
  Object* get() const { return life_ ? life_->object : nullptr; }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // True when the handle once named an object that is now gone (as opposed to never set).
  bool Expired() const { return life_ && !life_->object; }
  void Reset() { life_.reset(); }
  friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
    return a.get() == b.get();
  }

 private:
  std::shared_ptr<Liveness> life_;
};

// Untyped part of a component reference, so the field visitor can load and dump any of them.
class RefBase {
 public:
  virtual ~RefBase() = default;
  // The kind name of the component this reference accepts (for messages).
  virtual const char* KindName() const = 0;
  // Points this reference at `c` (which may be null); false when `c` is of another kind.
  virtual bool Assign(Component* c) = 0;
  Component* component() const { return owner_ ? comp_ : nullptr; }
  const ObjectHandle& owner() const { return owner_; }

 protected:
  ObjectHandle owner_;
  Component* comp_ = nullptr;
};

// A reference to a component of kind T on some scene object; empty once that object is gone.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* c) { Assign(c); }  // NOLINT: implicit from a pointer is the point of it
  T* get() const { return static_cast<T*>(component()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const char* KindName() const override { return T::kKind; }
  bool Assign(Component* c) override;
};

}  // namespace engine
