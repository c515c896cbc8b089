#pragma once
// Templates: object trees stored as files under assets/templates/<name>.json, copied into the
// scene during play. A template file holds one object in the scene-file format; references inside
// it are paths relative to its root ("." is the root itself).
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class World;
class Object;

class Templates {
 public:
  explicit Templates(std::string dir) : dir_(std::move(dir)) {}
  // Empty when the template can be read; otherwise why not.
  std::string Check(const std::string& name) const;
  // The template's parsed file; throws SceneError when it cannot be read.
  const nlohmann::json& Get(const std::string& name) const;
  std::string FileOf(const std::string& name) const { return dir_ + "/" + name + ".json"; }

  // Makes a copy of the template at a world position and rotation, optionally under a parent, and
  // brings it into play (engine hooks and load steps at once; start step before its first frame).
  Object* Instantiate(World& w, const std::string& name, Vec3 position, float rotation,
                      Object* parent) const;

 private:
  std::string dir_;
  mutable std::map<std::string, nlohmann::json> cache_;
};

}  // namespace engine
