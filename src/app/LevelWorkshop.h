#pragma once
// A level scene loaded into the engine for the level author's tools: its objects, templates, tile
// maps and tile set are read as the game would read them, but nothing runs (no frame, no physics,
// no load or start steps), so what the tools look at is the level as stored.
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/MemoryStore.h"

namespace engine {
class Templates;
class World;
namespace render {
class SpriteLibrary;
class GameAssetCatalog;
}  // namespace render
}  // namespace engine

namespace app {

class LevelWorkshop {
 public:
  // `assetsDir` empty: the folder above the scene file's folder. Throws engine::SceneError for a
  // fault in the scene or a template it names, std::runtime_error for a file that cannot be read.
  LevelWorkshop(const std::string& sceneFile, const std::string& assetsDir);
  ~LevelWorkshop();
  LevelWorkshop(const LevelWorkshop&) = delete;
  LevelWorkshop& operator=(const LevelWorkshop&) = delete;

  engine::World& world() { return *world_; }
  const std::string& sceneFile() const { return sceneFile_; }
  const std::string& assets() const { return assets_; }
  engine::Templates& templates() { return *templates_; }
  engine::Services& services() { return services_; }

  // An empty scene over the same services (for copying templates to see that they load).
  std::unique_ptr<engine::World> NewWorld(const std::string& name);

  // The assets folder a scene file belongs to when none is given.
  static std::string AssetsOf(const std::string& sceneFile);

 private:
  std::string sceneFile_, assets_;
  engine::Log log_ = engine::Log::Capturing();
  engine::Random random_{1};
  engine::Time time_;
  engine::MemoryStore store_;
  engine::ProjectSettings settings_;
  std::unique_ptr<engine::Templates> templates_;
  std::unique_ptr<engine::render::SpriteLibrary> sprites_;
  std::unique_ptr<engine::render::GameAssetCatalog> catalog_;
  engine::Services services_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace app
