#include "engine/core/Behaviour.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

ObjectHandle OwnerHandle(const Component& c) {
  return c.object().handle();
}

World& Component::world() const {
  return owner_->world();
}
Services& Component::services() const {
  return owner_->world().services();
}

void Behaviour::StartSequence(Task t) {
  // A destroyed object's sequences have ended; a new one would outlive it.
  if (object().destroyed()) return;
  world().scheduler().Start(this, std::move(t));
}

void Behaviour::StopAllSequences() {
  world().scheduler().StopAll(this);
}

}  // namespace engine
