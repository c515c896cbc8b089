#pragma once
// Every component of one kind (or of any of a few kinds) in a scene, in the creation order of
// their objects (and the order of each object's components), for a walk that runs every frame:
// gathered again only when the scene's objects change (World::StructureVersion), not by a look at
// every object each frame. Destroyed objects' components are left out; whether an object is
// active the walker asks. KindList<T> lists T*, KindList<T, U...> lists Component*.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

template <class T, class... More>
class KindList : public WorldSystem {
  using Item = std::conditional_t<sizeof...(More) == 0, T, Component>;

 public:
  // The world's list of T, added on first use. It stays as it is until the next look after a
  // change of the scene's objects: a walker that changes them must look again before going on.
  static const std::vector<Item*>& Of(World& w) {
    KindList* list = w.system<KindList>();
    if (!list) list = &w.AddSystem(std::make_unique<KindList>());
    return list->Now(w);
  }

  const std::vector<Item*>& Now(const World& w) {
    if (gathered_ && version_ == w.StructureVersion()) return list_;
    list_.clear();
    for (Object* o : w.objects()) {
      if (o->destroyed()) continue;
      for (const auto& c : o->components()) {
        if constexpr (sizeof...(More) == 0) {
          if (T* t = As<T>(c.get())) list_.push_back(t);
        } else if (As<T>(c.get()) || (As<More>(c.get()) || ...)) {
          list_.push_back(c.get());
        }
      }
    }
    gathered_ = true;
    version_ = w.StructureVersion();
    return list_;
  }

 private:
  bool gathered_ = false;
  uint64_t version_ = 0;
  std::vector<Item*> list_;
};

}  // namespace engine
