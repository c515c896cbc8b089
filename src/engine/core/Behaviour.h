#pragma once
// The base of the game's behaviours: one class per kind of scene object, driven by the engine
// through the frame loop's steps. A behaviour meets others only through fields, public
// operations and the shared state, never by calling their per-frame steps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace engine {

class Object;

// One solid contact as the physics step reports it.
struct Collision {
  Object* other = nullptr;   // the object of the other collider
  std::vector<Vec2> points;  // world contact points
};

class Behaviour : public Component {
 public:
  Behaviour* AsBehaviour() final { return this; }

  // When the object is created (scene load, or a template copy during play): at once for a copy;
  // for a loaded scene, after every component of every object exists and before any start step.
  // Deferred until the object first becomes active if it starts inactive.
  virtual void Load() {}
  // Once, before the behaviour's first per-frame step (for a loaded scene: after every load step).
  virtual void Start() {}
  // Every frame while the object is active in the hierarchy. A kind without one is found out by
  // this empty step, the first time it runs, and left out of the frame loop from then on (an
  // override never calls it).
  virtual void Update() { updates_ = false; }

  // Contact handlers: called after each physics step, for the colliders on this object, while the
  // object is active. They may create and destroy objects and start sequences. A collider that a
  // handler switches off gets, and gives, no further enters or stays from that step. As with the
  // per-frame step, a kind without a handler is found out by the empty one, the first time it
  // runs, and is not told of that kind of contact again (an override never calls it).
  virtual void OnTriggerEnter(Object& /*other*/) { lacks_ |= kTriggerEnter; }
  virtual void OnTriggerStay(Object& /*other*/) { lacks_ |= kTriggerStay; }
  virtual void OnTriggerExit(Object& /*other*/) { lacks_ |= kTriggerExit; }
  virtual void OnCollisionStay(const Collision& /*c*/) { lacks_ |= kCollisionStay; }
  virtual void OnCollisionExit(Object& /*other*/) { lacks_ |= kCollisionExit; }
  enum ContactHandler : std::uint8_t {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionStay = 8,
    kCollisionExit = 16,
  };
  bool Handles(ContactHandler h) const { return (lacks_ & h) == 0; }

  // An object above this one in the hierarchy is about to be destroyed during play (not when the
  // scene unloads). A behaviour whose object should outlive it re-parents the object out of the
  // doomed subtree here; anything else goes with it.
  virtual void OnAncestorDestroying(Object& /*ancestor*/) {}

  // Operations that interface buttons name in scene files (e.g. "Play", "DirLeft"). Returns
  // false when this kind has no operation of that name.
  virtual bool Call(const std::string& /*operation*/) { return false; }

  // Timed sequences.
  void StartSequence(Task t);
  void StopAllSequences();

  bool loaded() const { return loaded_; }
  bool started() const { return started_; }

 private:
  friend class World;
  bool loaded_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool updates_ = true;     // false: its kind has no per-frame step
  std::uint8_t lacks_ = 0;  // the contact handlers its kind has not got
};

}  // namespace engine
