// A whole scene file, with the shipped templates, sprites and settings: it is loaded and run for
// a few frames headless, or refused with one line. Nothing else may happen: no crash, no
// sanitizer report, no exception of another kind.
#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "FuzzFiles.h"
#include "ShippedGame.h"
#include "support/HeadlessGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string scenes = [] {
    const std::string d = fuzz::WorkDir() + "/scenes";
    std::filesystem::create_directories(d);
    return d;
  }();
  fuzz::WriteInput("scenes/Fuzz.json", data, size);
  testsupport::HeadlessGame g;
  fuzz::AsShipped(g, scenes, fuzz::Assets() + "/templates");
  try {
    g.Open("Fuzz");
    g.Frames(5);
  } catch (const std::runtime_error&) {
    // Scene errors and files the scene names that are missing or broken: a line, and the end.
  }
  return 0;
}
