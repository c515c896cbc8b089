// fp-level-scene: writes a level's scene, before its floors are made, from the scene every level
// shares and the level's own source (see LevelSource.h for what a source may say).
//
//   fp-level-scene BASE_JSON LEVEL_JSON MAP_FILE OUT_SCENE [--assets DIR]
//
// MAP_FILE is the grid's map as the scene names it, relative to the assets folder
// ("maps/4.tmj"); DIR (default: the folder above BASE_JSON's) holds templates/RouteBird.json.
// Nothing is written when the source has a fault.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace {

const char* const kUsage =
    "usage: fp-level-scene BASE_JSON LEVEL_JSON MAP_FILE OUT_SCENE [--assets DIR]\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  std::string assets;
  std::vector<std::string> plain;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--assets" && i + 1 < args.size()) {
      assets = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      std::cerr << "fp-level-scene: unknown option " << args[i] << "\n" << kUsage;
      return 2;
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 4) {
    std::cerr << kUsage;
    return 2;
  }
  namespace fs = std::filesystem;
  if (assets.empty()) assets = fs::path(plain[0]).parent_path().parent_path().string();
  if (assets.empty()) assets = ".";
  try {
    levelscene::Inputs in;
    in.base = levelscene::ReadJsonFile(plain[0]);
    in.source = levelscene::ReadJsonFile(plain[1]);
    in.sourceFile = plain[1];
    in.mapFile = plain[2];
    if (in.source.is_object() && in.source.contains("birds"))
      in.routeBirdTemplate = levelscene::ReadJsonFile(assets + "/templates/RouteBird.json");
    const levelscene::Json scene = levelscene::LayOver(in);
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    const std::string part = plain[3] + ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << scene.dump(2) << "\n";
      if (!out.flush()) throw levelscene::SourceError(part + ": cannot write");
    }
    fs::rename(part, plain[3]);
    std::cout << "wrote " << plain[3] << " from " << plain[0] << " and " << plain[1] << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fp-level-scene: " << e.what() << "\n";
    return 1;
  }
}
