#pragma once
// Runs the engine headless on the small scenes of tests/fixtures/render, whose folder is also the
// assets folder: sprite sheets, the tile set and a sound. Scene references are checked through the
// game's asset catalog, so a fixture that names a missing asset fails to load.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Presentation.h"
#include "support/FixtureDir.h"
#include "support/HeadlessGame.h"

namespace rendertest {

inline std::string RenderFixtures() {
  return testsupport::FixtureDir("render");
}

class RenderScene : public ::testing::Test, public testsupport::HeadlessGame {
 protected:
  RenderScene() {
    ScenesFrom(RenderFixtures() + "/scenes")
        .TemplatesFrom(RenderFixtures() + "/templates")
        .SpritesFrom(RenderFixtures())
        .WithCatalog();
    Build();
  }

  engine::render::DrawList Draw() {
    return engine::render::BuildDrawList(world(), *sprites, engine->time().time());
  }
};

}  // namespace rendertest
