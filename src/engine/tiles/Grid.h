#pragma once
// A grid whose children are tile maps on the same cells. The grid names the Tiled map file that
// holds every child map's tiles (one tile layer per map, named after the map object).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::tiles {

class Grid : public Component {
  FP_KIND(Grid)
 public:
  float cellSize = 0.08f;
  std::string mapFile;  // e.g. "maps/1.tmj", relative to the assets folder
  std::string tileSet = "tiles/tiles.tsj";

  void Fields(FieldVisitor& v) override {
    v("cellSize", cellSize);
    v("mapFile", mapFile);
    v("tileSet", tileSet);
  }

  // The cell that holds a world point, and a cell's centre in world space.
  Int3 WorldToCell(Vec3 world) const;
  Vec3 GetCellCenterWorld(Int3 cell) const;
};

}  // namespace engine::tiles
