// fp-paint: paints a list of tile rows onto a level's map file: the rows the level builder does
// not paint (conveyors, vertical steel, decoration).
//
//   fp-paint MAP_TMJ PAINT_LIST
//
// The map file keeps everything else it holds; a layer the list names that the map lacks is
// added. See PaintList.h for the list's lines. Nothing is written when a step is refused.
#include <fstream>
#include <iostream>

#include "PaintList.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileSet.h"
#include "engine/tiles/TiledMap.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << "usage: fp-paint MAP_TMJ PAINT_LIST\n";
    return 0;
  }
  if (argc != 3) {
    std::cerr << "usage: fp-paint MAP_TMJ PAINT_LIST\n";
    return 2;
  }
  try {
    std::ifstream in(argv[2]);
    if (!in) throw std::runtime_error(std::string(argv[2]) + ": cannot open");
    const auto steps = fppaint::ReadPaintList(in, argv[2]);
    auto map = engine::tiles::TiledMap::Load(argv[1]);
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
    map.Save(argv[1]);
    std::cout << "painted " << cells << " cells in " << steps.size() << " steps onto " << argv[1]
              << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fp-paint: " << e.what() << "\n";
    return 1;
  }
}
