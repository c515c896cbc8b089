#pragma once
// A shipped level scene run in process on the game's own assets, as the headless binary runs it
// (seed 1, recorded input), so that a test can look at every frame rather than at one dump.
#include <string>

#include "engine/core/Settings.h"
#include "support/HeadlessGame.h"
#include "support/RunProgram.h"

namespace leveltest {

struct ShippedLevel : testsupport::HeadlessGame {
  // `recording` is a file under tests/recordings, or a script given as text when it holds a
  // newline; empty for none. With `ads`, the local advertising service as the game has it.
  explicit ShippedLevel(const std::string& scene, const std::string& recording = "",
                        bool ads = false) {
    const std::string assets = FROSTPEAK_ASSET_DIR;
    Folder(assets)
        .WithSettings(engine::ProjectSettings::Load(assets + "/settings.json"))
        .WithStore()
        .WithPlatform()
        .WithAudio()
        .Seed(1);
    if (ads) WithAds();
    Build();
    if (recording.find('\n') != std::string::npos)
      Script(recording);
    else if (!recording.empty())
      Script(Recording(recording));
    Open(scene);
  }

  static std::string Recording(const std::string& name) {
    return testsupport::ReadAll(std::string(FROSTPEAK_TEST_DIR) + "/recordings/" + name);
  }
};

}  // namespace leveltest
