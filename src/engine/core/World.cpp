/*
 * Owns a scene's objects and takes them through their life: creation, Enter with its hooks, Load,
 * one queued Start, then Update in each pass while active. Destroying is split in two. DestroyTree
 * unlinks an object and marks it destroyed, while its memory stays until EndOfFrame sweeps the
 * lists. Passes therefore test destroyed_ on raw pointers gathered earlier, and loops over lists
 * that hooks can change use copies or indices.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Services.h"
#include "engine/core/Templates.h"

namespace engine {

World::World(std::string sceneName, Services& services, const SchedulerClock& clock)
    : sceneName_(std::move(sceneName)), services_(services), clock_(clock), scheduler_(clock) {}

World::~World() {
  // Unloading: every sequence ends first, then every object goes, newest first.
  scheduler_.Clear();
  // A copy is walked because DestroyTree erases each root from roots_.
  for (Object* r : std::vector<Object*>(roots_))
    if (!r->destroyed_) DestroyTree(*r);
  owned_.clear();
}

// Only links the object into the lists and the tree; no hook runs until Enter.
Object& World::NewObject(std::string name, Object* parent) {
  ++structureVersion_;
  auto o = std::unique_ptr<Object>(new Object(*this, nextId_++));
  Object& ref = *o;
  ref.name_ = std::move(name);
  ref.transformVersion_ = NextTransformVersion();
  ref.turnVersion_ = ref.transformVersion_;
  owned_.push_back(std::move(o));
  objects_.push_back(&ref);
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  } else {
    roots_.push_back(&ref);
  }
  return ref;
}

Component& World::AddComponent(Object& o, std::unique_ptr<Component> c) {
  ++structureVersion_;
  c->owner_ = &o;
  Component& ref = *c;
  o.components_.push_back(std::move(c));
  // The order of adding is also the order in which RunUpdates visits behaviours.
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) behaviours_.push_back(b);
  return ref;
}

// Runs hooks parent first but only collects the behaviours, so every component in the tree has
// entered before the first Load can look at it.
void World::EnterRecursive(Object& o, std::vector<Behaviour*>& loads) {
  for (auto& c : o.components_) c->OnEnterWorld();
  for (auto& c : o.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) loads.push_back(b);
  for (Object* child : std::vector<Object*>(o.children_)) EnterRecursive(*child, loads);
}

void World::Enter(Object& root, bool deferLoad) {
  // The scene loader sets the new objects' fields (their active flags among them) directly.
  ++structureVersion_;
  std::vector<Behaviour*> loads;
  EnterRecursive(root, loads);
  if (deferLoad) {
    pendingLoads_.insert(pendingLoads_.end(), loads.begin(), loads.end());
    return;
  }
  for (Behaviour* b : loads) RunLoad(*b);
}

void World::RunPendingLoads() {
  // Moved out first, so loads queued by a running Load wait for the next call instead of changing
  // the list being walked.
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (Behaviour* b : loads) RunLoad(*b);
}

void World::RunLoad(Behaviour& b) {
  if (b.loaded_ || b.object().destroyed_) return;
  // An inactive object loads when it first becomes active.
  if (!b.object().ActiveInHierarchy()) return;
  // Set before the call, so that an activation change inside Load cannot run it a second time.
  b.loaded_ = true;
  b.Load();
  // Checked again because Load may have destroyed its own object.
  if (!b.startQueued_ && !b.object().destroyed_) {
    b.startQueued_ = true;
    pendingStarts_.push_back(&b);
  }
}

void World::OnActivationChanged(Object& o, bool wasActive) {
  ++structureVersion_;  // the object's own flag changed, whatever its hierarchy says
  const bool now = o.ActiveInHierarchy();
  // Flipping the flag under an inactive parent changes nothing in effect, so no component is told.
  if (now == wasActive) return;
  // Tell the subtree's components; wake deferred load steps.
  std::vector<Object*> stack{&o};
  std::vector<Behaviour*> loads;
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    if (cur != &o && !cur->active_) continue;  // stays inactive through its own flag
    for (auto& c : cur->components_) {
      c->OnActiveChanged(now);
      if (now)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->loaded_) loads.push_back(b);
    }
    // Pushed in reverse so that the stack hands children out in their listed order.
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(*it);
  }
  // Runs after the walk, since a Load may alter the tree being walked.
  for (Behaviour* b : loads) RunLoad(*b);
}

void World::RootOrderChanged(Object& o, Object* oldParent) {
  ++structureVersion_;  // every reparenting comes here
  // roots_ changes only when an object gains its first parent or loses its last one; a former
  // child joins at the end.
  if (!oldParent && o.parent_) std::erase(roots_, &o);
  if (oldParent && !o.parent_) roots_.push_back(&o);
}

Object* World::Instantiate(const std::string& templateName, Vec3 position, float rotation,
                           Object* parent) {
  return services_.templates->Instantiate(*this, templateName, position, rotation, parent);
}

// The object stays in play until EndOfFrame. Queuing it twice does no harm, as the second entry is
// found destroyed.
void World::Destroy(Object& o) {
  if (o.destroyed_) return;
  endOfFrameDestroys_.push_back(&o);
}

void World::Destroy(Object& o, float gameSeconds) {
  // Holds a handle, not a pointer, because the object may be gone by then. At game time 10, a
  // delay of 2.5 falls due at 12.5, later in real time if the game pauses.
  timedDestroys_.push_back({o.handle(), clock_.gameTime + gameSeconds});
}

void World::DestroyImmediate(Object& o) {
  if (o.destroyed_) return;
  DestroyInPlay(o);
}

// Warns the behaviours below o before anything is torn down, while the whole tree can still be
// read. Those hooks may destroy objects themselves, hence the fresh destroyed_ tests. Unloading
// calls DestroyTree directly and gives no such warning.
void World::DestroyInPlay(Object& o) {
  std::vector<Behaviour*> below;
  std::vector<Object*> stack(o.children_.begin(), o.children_.end());
  while (!stack.empty()) {
    Object* cur = stack.back();
    stack.pop_back();
    for (auto& c : cur->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) below.push_back(b);
    stack.insert(stack.end(), cur->children_.begin(), cur->children_.end());
  }
  for (Behaviour* b : below)
    if (!b->object().destroyed_) b->OnAncestorDestroying(o);
  if (!o.destroyed_) DestroyTree(o);
}

void World::DestroyTree(Object& o) {
  // Children first, so a parent's hooks still see a consistent subtree above them.
  for (Object* c : std::vector<Object*>(o.children_)) DestroyTree(*c);
  // Marked and cut off from its handles before OnLeaveWorld, so a lookup made in that hook no
  // longer finds it. Its sequences are stopped before the hook too.
  o.destroyed_ = true;
  ++structureVersion_;
  o.life_->object = nullptr;
  anyDestroyed_ = true;
  for (auto& c : o.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.StopAll(b);
  for (auto& c : o.components_) c->OnLeaveWorld();
  if (o.parent_)
    std::erase(o.parent_->children_, &o);
  else
    std::erase(roots_, &o);
  o.parent_ = nullptr;
}

void World::RunDueDestroys() {
  const double gameTime = clock_.gameTime;
  std::vector<Object*> due;
  std::erase_if(timedDestroys_, [&](const Timed& t) {
    Object* o = t.object.get();
    // Already destroyed by other means: the entry is just dropped.
    if (!o) return true;
    if (gameTime + 1e-9 >= t.at) {
      due.push_back(o);
      return true;
    }
    return false;
  });
  // Due objects join the end-of-frame list rather than going at once.
  for (Object* o : due) Destroy(*o);
}

// Scans in creation order, so the oldest of several namesakes is returned, active or not.
Object* World::Find(const std::string& name) const {
  for (Object* o : objects_)
    if (!o->destroyed_ && o->name_ == name) return o;
  return nullptr;
}

// Walks one name per slash, from base or from the roots. A suffix picks among siblings of the same
// name, counted from 0: "A/B[1]" is the second B under A, whatever other children lie between.
Object* World::FindByPath(const std::string& path, Object* base) const {
  if (path == "." && base) return base;
  size_t start = 0;
  Object* cur = base;
  bool first = true;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string seg =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    size_t index = 0;
    if (!seg.empty() && seg.back() == ']') {
      size_t open = seg.rfind('[');
      if (open != std::string::npos) {
        index = std::stoul(seg.substr(open + 1, seg.size() - open - 2));
        seg = seg.substr(0, open);
      }
    }
    // Without a base, cur is still null at the first segment, so the roots must be used there.
    const std::vector<Object*>& list = (first && !base) ? roots_ : cur->children_;
    Object* found = nullptr;
    for (Object* c : list) {
      if (c->destroyed_ || c->name_ != seg) continue;
      if (index == 0) {
        found = c;
        break;
      }
      --index;
    }
    if (!found) return nullptr;
    cur = found;
    first = false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur;
}

std::vector<Object*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Object* o : objects_)
    if (!o->destroyed_ && o->tag_ == tag) out.push_back(o);
  return out;
}

void World::TakeMoved(std::vector<Object*>& out) {
  out.clear();
  out.swap(moved_);
  // Cleared along with the hand-over, because the object is no longer in moved_.
  for (Object* o : out) o->movedQueued_ = false;
}

void World::RunPendingStarts() {
  // Starts queued while these run (objects created in a start step) run in the same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* b = pendingStarts_[i];
    if (b->started_ || b->object().destroyed_) continue;
    b->started_ = true;
    b->Start();
  }
  pendingStarts_.clear();
}

void World::RunUpdates() {
  // Behaviours added during this pass get their first frame next time.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    // No Update comes before Start, even for a behaviour added between the two passes.
    if (!b || !b->started_ || !b->updates_) continue;
    Object& o = b->object();
    if (o.destroyed_ || !o.ActiveInHierarchy()) continue;
    b->Update();
  }
}

void World::EndOfFrame() {
  // Moved out because hooks may call Destroy, which appends to the member list.
  auto list = std::move(endOfFrameDestroys_);
  endOfFrameDestroys_.clear();
  for (Object* o : list)
    if (!o->destroyed_) DestroyInPlay(*o);
  // Also true after DestroyImmediate, so those objects are swept here as well.
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  // The lists of plain pointers are filtered first, since their tests read destroyed_ through the
  // pointer; erasing from owned_ frees the objects and must come last.
  std::erase_if(behaviours_, [](Behaviour* b) { return b->object().destroyed_; });
  std::erase_if(pendingStarts_, [](Behaviour* b) { return b->object().destroyed_; });
  std::erase_if(objects_, [](Object* o) { return o->destroyed_; });
  std::erase_if(moved_, [](Object* o) { return o->destroyed_; });
  std::erase_if(owned_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
}

}  // namespace engine
