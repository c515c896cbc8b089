/*
 * Keeps factories by kind name and makes components from them, giving null for an unknown name.
 */
#include "engine/core/Kinds.h"

#include <stdexcept>

namespace engine {

Kinds& Kinds::Registry() {
  // Built on the first call, so static initialisers in other source files may register in whatever
  // order.
  static Kinds registry;
  return registry;
}

bool Kinds::Add(const std::string& name, Factory f) {
  if (!factories_.emplace(name, std::move(f)).second)
    throw std::logic_error("component kind registered twice: " + name);
  return true;
}

std::unique_ptr<Component> Kinds::Create(const std::string& name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> Kinds::Names() const {
  std::vector<std::string> out;
  for (auto& [n, f] : factories_) out.push_back(n);
  return out;
}

}  // namespace engine
