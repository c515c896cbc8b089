#include "engine/core/Templates.h"

#include "engine/core/SceneError.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace engine {

std::string Templates::Check(const std::string& name) const {
  try {
    Get(name);
    return "";
  } catch (const SceneError& e) {
    return e.what();
  }
}

const nlohmann::json& Templates::Get(const std::string& name) const {
  auto it = cache_.find(name);
  if (it != cache_.end()) return it->second;
  const std::string file = FileOf(name);
  if (name.empty() || name.find("..") != std::string::npos)
    throw SceneError(file, "", "", "not a template name: \"" + name + "\"");
  std::string why;
  const std::optional<std::string> text = ReadWholeText(file, kMaxTextFileBytes, &why);
  if (!text) {
    if (!PathExists(file)) throw SceneError(file, "", "", "no template named \"" + name + "\"");
    throw SceneError(file, "", "", "cannot read the template \"" + name + "\": " + why);
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number no double holds
    throw SceneError(file, "", "", std::string("not valid JSON: ") + e.what());
  }
  if (!j.is_object()) throw SceneError(file, "", "", "a template holds one object");
  return cache_.emplace(name, std::move(j)).first->second;
}

Object* Templates::Instantiate(World& w, const std::string& name, Vec3 position, float rotation,
                               Object* parent) const {
  SceneBuilder b(w, FileOf(name));
  Object& root = b.BuildTemplate(name, parent);
  b.ReadAllFields();
  // Placement follows the field reading, so it overrides what the file says, and precedes Enter,
  // so hooks see it. Under a parent turned 30 degrees, a requested 90 becomes a local 60.
  root.SetPosition(position);
  if (parent)
    root.SetLocalRotation(rotation - parent->Rotation());
  else
    root.SetLocalRotation(rotation);
  w.Enter(root);
  return &root;
}

}  // namespace engine
