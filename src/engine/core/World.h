#pragma once
// The loaded scene: every object that exists, in creation order, with the lifecycle that the frame
// loop runs on them. Additions and removals are applied between frames: a copy runs its load step
// at once and its start step before its first frame; a destroyed object's handles turn empty at
// once and its memory is released at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Behaviour;
class Templates;
struct Services;

// A per-scene service that lives as long as its world (the physics scene, for example).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
};

class World {
 public:
  World(std::string sceneName, Services& services, const SchedulerClock& clock);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const std::string& sceneName() const { return sceneName_; }
  Services& services() const { return services_; }
  Scheduler& scheduler() { return scheduler_; }

  // Creation. New objects start at the root; give them components, then call Enter() on the root
  // of the new tree once its fields are set, which runs the engine hooks and the load steps.
  Object& NewObject(std::string name, Object* parent = nullptr);
  template <class T>
  T& Add(Object& o) {
    auto c = std::make_unique<T>();
    T& ref = *c;
    AddComponent(o, std::move(c));
    return ref;
  }
  Component& AddComponent(Object& o, std::unique_ptr<Component> c);
  // Brings a new tree into play: engine hooks, then load steps (unless `deferLoad`, used when a
  // whole scene is built and every load step must wait for every object), start steps queued.
  void Enter(Object& root, bool deferLoad = false);
  // Runs the deferred load steps of a freshly built scene, in creation order.
  void RunPendingLoads();

  // Copies of templates (see Templates). Position and rotation are world values.
  Object* Instantiate(const std::string& templateName, Vec3 position, float rotation = 0,
                      Object* parent = nullptr);

  // Destruction.
  void Destroy(Object& o);                     // at the end of this frame
  void Destroy(Object& o, float gameSeconds);  // after a delay of game time
  void DestroyImmediate(Object& o);            // at once

  // Look-ups (creation order; destroyed objects never match).
  Object* Find(const std::string& name) const;
  Object* FindByPath(const std::string& path, Object* base = nullptr) const;
  std::vector<Object*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  T* FindOfKind() const {
    for (Object* o : objects_)
      if (!o->destroyed_)
        if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<Object*>& objects() const { return objects_; }
  const std::vector<Object*>& roots() const { return roots_; }
  // Increases whenever an object is made, brought into play, destroyed, reparented, activated or
  // deactivated, or given a component: lists of objects kept from frame to frame (by kind, in draw
  // order) are gathered again only when it has moved.
  uint64_t StructureVersion() const { return structureVersion_; }

  // Per-scene systems, one of each type, found by the exact type they were added as: looked up
  // many times a frame, where a dynamic_cast over every system cost more than most of the work.
  template <class T>
  T* system() const {
    for (const AddedSystem& s : systems_)
      if (s.type == &kSystemType<T>) return static_cast<T*>(s.system.get());
    return nullptr;
  }
  template <class T>
  T& AddSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_.push_back({&kSystemType<T>, std::move(s)});
    return ref;
  }

  // Frame-loop steps.
  void RunPendingStarts();
  void RunUpdates();
  void RunDueDestroys();
  void EndOfFrame();

  // Used by Object.
  void OnActivationChanged(Object& o, bool wasActive);
  void RootOrderChanged(Object& o, Object* oldParent);
  uint64_t NextTransformVersion() { return ++transformCounter_; }
  void QueueMoved(Object& o) { moved_.push_back(&o); }

  // The objects whose own placement changed since the last call, each once, in the order of
  // their first change (an object's descendants moved with it but are not listed). For the one
  // system that keeps copies of placements (physics), so it need not look at every object.
  void TakeMoved(std::vector<Object*>& out);

 private:
  void EnterRecursive(Object& o, std::vector<Behaviour*>& loads);
  void RunLoad(Behaviour& b);
  void DestroyTree(Object& o);
  // Play-time destruction: the descendants' behaviours are told first, so that one may leave.
  void DestroyInPlay(Object& o);

  std::string sceneName_;
  Services& services_;
  // One address per system type.
  template <class T>
  static constexpr char kSystemType = 0;
  struct AddedSystem {
    const char* type;
    std::unique_ptr<WorldSystem> system;
  };
  // Declared before the objects so that they outlive every object's leave-world hook.
  std::vector<AddedSystem> systems_;
  const SchedulerClock& clock_;
  Scheduler scheduler_;
  uint64_t nextId_ = 1;
  std::vector<Object*> objects_;  // creation order, live and destroyed-this-frame
  std::vector<std::unique_ptr<Object>> owned_;
  std::vector<Object*> roots_;
  std::vector<Behaviour*> behaviours_;  // creation order
  std::vector<Behaviour*> pendingLoads_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Object*> endOfFrameDestroys_;
  struct Timed {
    ObjectHandle object;
    double at;
  };
  std::vector<Timed> timedDestroys_;
  bool anyDestroyed_ = false;
  uint64_t transformCounter_ = 0;
  uint64_t structureVersion_ = 0;
  std::vector<Object*> moved_;
};

}  // namespace engine
