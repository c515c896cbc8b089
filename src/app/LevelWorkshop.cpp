/*
 * Sets up the engine services a scene needs, without window, sound or input, and loads one scene
 * file over them in the constructor.
 */
#include "app/LevelWorkshop.h"

#include <filesystem>

#include "engine/core/SceneLoader.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/GameAssetCatalog.h"
#include "engine/render/SpriteLibrary.h"

namespace app {

namespace fs = std::filesystem;

// "assets/scenes/A.json" gives "assets". A bare "A.json" counts as lying in ".", which gives "..".
std::string LevelWorkshop::AssetsOf(const std::string& sceneFile) {
  fs::path scenes = fs::path(sceneFile).parent_path();
  if (scenes.empty()) scenes = ".";
  // Normalising can leave a slash at the end; it goes because callers append "/templates" and the
  // like. A lone "/" is kept as the root.
  std::string assets = (scenes / "..").lexically_normal().string();
  while (assets.size() > 1 && assets.back() == '/') assets.pop_back();
  return assets;
}

std::unique_ptr<engine::World> LevelWorkshop::NewWorld(const std::string& name) {
  return std::make_unique<engine::World>(name, services_, time_.clock());
}

LevelWorkshop::LevelWorkshop(const std::string& sceneFile, const std::string& assetsDir)
    : sceneFile_(sceneFile), assets_(assetsDir.empty() ? AssetsOf(sceneFile) : assetsDir) {
  templates_ = std::make_unique<engine::Templates>(assets_ + "/templates");
  sprites_ = std::make_unique<engine::render::SpriteLibrary>(assets_);
  catalog_ = std::make_unique<engine::render::GameAssetCatalog>(*sprites_);
  // The service pointers refer to members of this object and are filled in before the world is
  // built over them.
  services_.log = &log_;
  services_.random = &random_;
  services_.time = &time_;
  services_.store = &store_;
  services_.templates = templates_.get();
  services_.sprites = sprites_.get();
  services_.assets = catalog_.get();
  const std::string settingsFile = assets_ + "/settings.json";
  // The settings file is optional; without it services_.settings is not set here.
  if (fs::exists(settingsFile)) {
    settings_ = engine::ProjectSettings::Load(settingsFile);
    services_.settings = &settings_;
  }
  world_ = std::make_unique<engine::World>(fs::path(sceneFile).stem().string(), services_,
                                           time_.clock());
  engine::LoadSceneFile(*world_, sceneFile);
}

LevelWorkshop::~LevelWorkshop() {
  // The scene goes first, while the services and templates it was loaded with still exist.
  world_.reset();
}

}  // namespace app
