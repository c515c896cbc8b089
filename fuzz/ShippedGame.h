#pragma once
// What the fuzz targets that play a file share: the game headless with everything it ships with
// (sprites, project settings, store, platform, sound, asset catalog, advertisements), on the
// scenes and templates of the target's choosing.
#include <string>

#include "FuzzFiles.h"
#include "engine/core/Settings.h"
#include "support/HeadlessGame.h"

namespace fuzz {

inline testsupport::HeadlessGame& AsShipped(testsupport::HeadlessGame& g,
                                            const std::string& scenesDir,
                                            const std::string& templatesDir) {
  // Read once: every input is played with the same settings.
  static const engine::ProjectSettings settings =
      engine::ProjectSettings::Load(Assets() + "/settings.json");
  return g.ScenesFrom(scenesDir)
      .TemplatesFrom(templatesDir)
      .SpritesFrom(Assets())
      .WithSettings(settings)
      .WithStore()
      .WithPlatform()
      .WithAudio()
      .WithCatalog()
      .WithAds();
}

}  // namespace fuzz
