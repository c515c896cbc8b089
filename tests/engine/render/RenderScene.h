#pragma once
// Runs the engine headless on the small scenes of tests/fixtures/render, whose folder is also the
// assets folder: sprite sheets, the tile set and a sound. Scene references are checked through the
// game's asset catalog, so a fixture that names a missing asset fails to load.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Display.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/render/GameAssetCatalog.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteLibrary.h"

namespace rendertest {

inline std::string RenderFixtures() {
  return std::string(FROSTPEAK_TEST_DIR) + "/fixtures/render";
}

class RenderScene : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  RenderScene() {
    log.SetCapture(true);
    engine::Services s;
    s.log = &log;
    s.random = &random;
    s.templates = &templates;
    s.sprites = &sprites;
    s.assets = &catalog;
    s.display = &display;
    engine = std::make_unique<engine::Engine>(s, RenderFixtures() + "/scenes");
  }

  void Open(const std::string& scene) { engine->Start(scene); }
  // One frame as the app runs it: the engine's frame, then the animators with its game time.
  void Frame() {
    engine->RunFrame(kFrame);
    engine::render::AdvanceAnimators(world(), engine->time().deltaTime());
  }
  engine::render::DrawList Draw() {
    return engine::render::BuildDrawList(world(), sprites, engine->time().time());
  }

  engine::World& world() { return engine->world(); }
  engine::Object& Find(const std::string& path) {
    engine::Object* o = world().FindByPath(path);
    if (!o) throw std::runtime_error("the fixture scene has no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Find(path).Get<T>();
    if (!c) throw std::runtime_error(path + " has no " + T::kKind);
    return *c;
  }

  engine::Log log = engine::Log::Capturing();
  engine::Random random{1};
  engine::Templates templates{RenderFixtures() + "/templates"};
  engine::render::SpriteLibrary sprites{RenderFixtures()};
  engine::render::GameAssetCatalog catalog{sprites};
  engine::Display display;  // 16:9 unless a test gives it another output
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace rendertest
