// A template file, placed by a scene among the shipped templates (which it may place in turn) and
// copied again during play: the scene is loaded, run a few frames headless and drawn, or refused
// with one line. Nothing else may happen: no crash, no sanitizer report, no exception of another
// kind.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "FuzzFiles.h"
#include "ShippedGame.h"
#include "app/Systems.h"
#include "engine/core/Templates.h"
#include "engine/sdl/SdlSurfaceScreen.h"
#include "support/HeadlessGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const std::string root = [] {
    const std::string scenes = fuzz::WorkDir() + "/scenes",
                      templates = fuzz::WorkDir() + "/templates";
    fs::create_directories(scenes);
    fs::create_directories(templates);
    for (const auto& e : fs::directory_iterator(fuzz::Assets() + "/templates"))
      fs::create_symlink(e.path(), templates + "/" + e.path().filename().string());
    std::ofstream(scenes + "/Fuzz.json")
        << R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
                           "components": [{"kind": "Camera"}]},
                          {"template": "Fuzz"},
                          {"template": "Fuzz", "name": "Second", "position": [0.5, 0.5]}]})";
    return fuzz::WorkDir();
  }();
  fuzz::WriteInput("templates/Fuzz.json", data, size);
  testsupport::HeadlessGame g;
  fuzz::AsShipped(g, root + "/scenes", root + "/templates");
  try {
    g.Open("Fuzz");
    g.Frames(3);
    // A copy made during play, as spawners make theirs.
    g.templates->Instantiate(g.world(), "Fuzz", {0.2f, 0.3f, 0}, 15, nullptr);
    g.Frames(2);
    engine::sdl::SdlSurfaceScreen screen(*g.sprites, 320, 180);
    screen.Present(app::BuildFrame(*g.engine, *g.sprites));
  } catch (const std::runtime_error&) {
    // Scene errors and files the template names that are missing or broken: a line, and the end.
  }
  return 0;
}
