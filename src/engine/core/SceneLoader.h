#pragma once
// Builds objects from the scene-file format:
//
//   {"objects": [ {"name": "Grid", "tag": "", "layer": "Ground", "active": true,
//                  "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//                  "components": [{"kind": "TileMap", "field": value, ...}, ...],
//                  "children": [ ... ]},
//                 {"template": "Floor", "name": "1", "position": [0, -0.44],
//                  "fields": {"CaveNumber": {"forceEnable": true}}} ]}
//
// Objects come first, then every component's fields (so references can name any object of the
// file), then the engine hooks. References are object paths from the scene root (in a template
// file: from the template's root).
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace engine {

class World;
class Object;
class Component;

class SceneBuilder {
 public:
  // How deep objects may nest (children, and templates inside templates): far more than any
  // scene needs, and far less than would run the stack out while building.
  static constexpr int kMaxNesting = 256;

  SceneBuilder(World& w, std::string file) : world_(w), file_(std::move(file)) {}
  // Builds one object tree (not yet in play). `base` is what references inside it are relative
  // to: null for the scene root.
  Object& Build(const nlohmann::json& obj, Object* parent, Object* base,
                const std::string& parentPath);
  // Builds a copy of a template (its references relative to its own root).
  Object& BuildTemplate(const std::string& name, Object* parent);
  // Reads the fields of everything built, in order.
  void ReadAllFields();

 private:
  struct Pending {
    Component* component;
    const nlohmann::json* fields;
    Object* base;
    std::string file;
    std::string objectPath;
  };
  Object& BuildAny(const nlohmann::json& obj, Object* parent, Object* base, bool selfIsBase,
                   const std::string& parentPath, const std::string& file);
  Object& BuildPlain(const nlohmann::json& obj, Object* parent, Object* base, bool selfIsBase,
                     const std::string& path, const std::string& file);
  Object& BuildInstance(const nlohmann::json& obj, Object* parent, Object* base, bool selfIsBase,
                        const std::string& parentPath, const std::string& file);
  void ApplyPlacement(Object& o, const nlohmann::json& obj, const std::string& path,
                      const std::string& file);
  void AddComponents(Object& o, const nlohmann::json& list, Object* base, const std::string& path,
                     const std::string& file);

  World& world_;
  std::string file_;
  std::vector<Pending> pending_;
  std::vector<std::string> templateStack_;
  int depth_ = 0;
};

// Loads a scene file into an empty world: objects, fields and engine hooks. The behaviours' load
// steps are left pending for the frame loop (World::RunPendingLoads). Throws SceneError.
void LoadSceneFile(World& w, const std::string& file);

}  // namespace engine
