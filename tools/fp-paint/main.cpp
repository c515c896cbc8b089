// fp-paint: paints a list of tile rows onto a level's map file: the rows the level builder does
// not paint (conveyors, vertical steel, decoration).
//
//   fp-paint MAP_TMJ PAINT_LIST [--scene SCENE]
//   fp-paint --tiles [TILE_SET]      the tiles a paint line may name, as a Markdown table
//
// The level scene whose grid reads the map (by default the scene of the same name beside the
// map's folder: maps/3.tmj belongs to scenes/3.json) says what the list may paint: layers the
// game reads, rows inside the level, tiles the tile set names. Every line that breaks one of those
// is refused with its file and line; then nothing is written. The map file keeps everything else
// it holds, and is replaced only once it has been written in full. See PaintList.h for the lines.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "PaintList.h"
#include "PaintRules.h"
#include "TileNames.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileSet.h"
#include "engine/tiles/TiledMap.h"
#include "engine/tiles/TiledTileSet.h"

namespace {

const char* const kUsage =
    "usage: fp-paint MAP_TMJ PAINT_LIST [--scene SCENE]\n"
    "       fp-paint --tiles [TILE_SET]   (default: the game's assets/tiles/tiles.tsj)\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "--tiles" && args.size() <= 2) {
    const std::string set =
        args.size() == 2 ? args[1] : std::string(FROSTPEAK_ASSET_DIR) + "/tiles/tiles.tsj";
    try {
      std::cout << fppaint::TileNamesTable(engine::tiles::TiledTileSet::Load(set).tiles);
      return 0;
    } catch (const std::exception& e) {
      std::cerr << "fp-paint: " << e.what() << "\n";
      return 1;
    }
  }
  std::string scene;
  if (args.size() == 4 && args[2] == "--scene") {
    scene = args[3];
    args.resize(2);
  }
  if (args.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string mapFile = args[0], listFile = args[1];
  const std::string temp = mapFile + ".tmp";
  try {
    std::ifstream in(listFile);
    if (!in) throw std::runtime_error(listFile + ": cannot open");
    const auto steps = fppaint::ReadPaintList(in, listFile);
    const fppaint::PaintRules rules =
        fppaint::RulesFor(mapFile, scene.empty() ? fppaint::SceneOfMap(mapFile) : scene);
    const std::vector<std::string> refused = fppaint::Refusals(steps, rules, listFile);
    if (!refused.empty()) {
      for (const std::string& line : refused) std::cerr << "fp-paint: " << line << "\n";
      std::cerr << "fp-paint: nothing was painted\n";
      return 1;
    }
    auto map = engine::tiles::TiledMap::Load(mapFile);
    size_t cells = 0;
    for (const fppaint::PaintStep& s : steps) {
      engine::tiles::TileId id = 0;
      if (!s.clear) {
        const engine::tiles::Tile* tile = map.tileSet ? map.tileSet->FindByName(s.tile) : nullptr;
        if (!tile)
          throw std::runtime_error("\"" + s.tile + "\" is not a tile of the map's tile set");
        id = tile->id;
      }
      if (!map.FindLayer(s.layer)) map.SetLayer(s.layer, engine::tiles::TileLayer());
      engine::tiles::TileLayer& layer = map.Layer(s.layer);
      for (int32_t x = s.fromX; x <= s.toX; ++x) {
        const engine::tiles::Cell c{x, s.row, 0};
        if (s.clear)
          layer.Clear(c);
        else
          layer.Set(c, id);
        ++cells;
      }
    }
    map.Save(temp);
    std::filesystem::rename(temp, mapFile);
    std::cout << "painted " << cells << " cells in " << steps.size() << " steps onto " << mapFile
              << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(temp, ec)) std::filesystem::remove(temp, ec);
    std::cerr << "fp-paint: " << e.what() << "\n";
    return 1;
  }
}
