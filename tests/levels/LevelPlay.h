#pragma once
// Plays a level scene with the game's own binary, headless, from a recorded input file under
// tests/recordings, and reads the state dump written after the last frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunGame.h"

namespace leveltest {

using Json = nlohmann::json;

struct Played {
  int status = -1;
  Json dump;
  std::string log;  // what the game wrote to its log (standard error)
};

inline std::string RecordingPath(const std::string& name) {
  return std::string(FROSTPEAK_TEST_DIR) + "/recordings/" + name;
}

// Runs `frames` frames of the scene; an empty recording plays no input.
inline Played Play(const std::string& recording, int frames, const std::string& scene = "1") {
  static int serial = 0;
  const std::string dir = apptest::FreshDir("play_" + std::to_string(serial++));
  const std::string dumpFile = dir + "/dump.json";
  std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames),
                                   "--seed",     "1",        "--data-dir",
                                   dir,          "--scene",  scene,
                                   "--dump",     dumpFile};
  if (!recording.empty()) {
    args.push_back("--input");
    args.push_back(RecordingPath(recording));
  }
  apptest::Result r = apptest::RunGame(args);
  Played p;
  p.status = r.status;
  p.log = r.err;
  p.dump = Json::parse(apptest::ReadAll(dumpFile), nullptr, false);
  if (p.dump.is_discarded()) p.dump = Json::object();
  return p;
}

// The dumped object at `path`, or null.
inline const Json* ObjectAt(const Json& dump, const std::string& path) {
  for (const Json& o : dump["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

// The climber, wherever it hangs (a platform or the bonus bird makes it their child).
inline const Json* Climber(const Json& dump) {
  for (const Json& o : dump["objects"]) {
    const std::string path = o["path"];
    if ((path == "Climber" || path.ends_with("/Climber")) && o["components"].contains("Player"))
      return &o;
  }
  return nullptr;
}

inline const Json& PlayerOf(const Json& dump) {
  static const Json kNone = Json::object();
  const Json* c = Climber(dump);
  return c ? (*c)["components"]["Player"] : kNone;
}

inline float CameraHeight(const Json& dump) {
  const Json* cam = ObjectAt(dump, "Main Camera");
  return cam ? (*cam)["position"][1].get<float>() : -1000.0f;
}

// A level that ends loads the tally, "LevelEndScene"; a build without the tally scene says so in
// its log and goes back to the menu instead.
inline void ExpectTallyLoaded(const Played& p) {
  const bool tallyExists =
      std::filesystem::exists(std::string(FROSTPEAK_ASSET_DIR) + "/scenes/LevelEndScene.json");
  if (tallyExists) {
    EXPECT_EQ(p.dump["scene"], "LevelEndScene");
  } else {
    EXPECT_EQ(p.dump["scene"], "Entry");
    EXPECT_NE(p.log.find("No scene named \"LevelEndScene\""), std::string::npos) << p.log;
  }
}

}  // namespace leveltest
