#pragma once
// Reading and writing component fields as JSON, through each kind's one field list.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class World;
class Object;
struct Services;

// How references are resolved while fields are read.
struct FieldReadContext {
  World* world = nullptr;
  Services* services = nullptr;
  Object* base = nullptr;  // paths are relative to this object (a template's root), or the scene
  std::string file;        // for messages
  std::string objectPath;  // for messages
};

// Sets the fields of `c` from `fields` (a JSON object whose keys are field names; "kind" is
// skipped). Throws SceneError on an unknown field, a value of the wrong type or a missing
// reference.
void ReadFields(Component& c, const nlohmann::json& fields, const FieldReadContext& ctx);

// How far any number of a scene or template may reach, either way: world positions, sizes on the
// interface canvas, anchors, speeds. Nothing a scene holds comes near it (its largest numbers are
// in the thousands), and what drawing and physics make of numbers this size still fits.
inline constexpr double kFieldReach = 1e6;
// What a scene error says of a number beyond it.
inline constexpr const char* kBeyondFieldReach = "number beyond the reach of +-1000000";
// The number as a float, or none when it lies beyond kFieldReach.
std::optional<float> FloatOf(const nlohmann::json& number);

// Writes every field of `c` (object references as paths).
nlohmann::ordered_json WriteFields(Component& c);

}  // namespace engine
