#pragma once
// The registry of component kinds by name, filled at start-up by FP_REGISTER_KIND in each kind's
// source file. Scene files name kinds; the loader asks this registry for a fresh instance.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Kinds {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // The one registry of the program (written only during static initialisation).
  static Kinds& Registry();
  bool Add(const std::string& name, Factory f);
  std::unique_ptr<Component> Create(const std::string& name) const;
  bool Has(const std::string& name) const { return factories_.count(name) > 0; }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace engine

#define FP_KINDS_CONCAT2(a, b) a##b
#define FP_KINDS_CONCAT(a, b) FP_KINDS_CONCAT2(a, b)
// Registers a component kind under its kKind name; use once in the kind's source file, at file
// scope.
#define FP_REGISTER_KIND(Type)                                                             \
  namespace {                                                                              \
  const bool FP_KINDS_CONCAT(fp_registered_kind_,                                          \
                             __LINE__) = ::engine::Kinds::Registry().Add(Type::kKind, [] { \
    return std::unique_ptr<::engine::Component>(new Type());                               \
  });                                                                                      \
  }
