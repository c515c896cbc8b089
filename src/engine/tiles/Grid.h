#pragma once
// A grid whose children are tile maps on the same cells. The grid names the Tiled map file that
// holds every child map's tiles (one tile layer per map, named after the map object).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::tiles {

class TiledMap;
class TileSet;
struct GridGeometry;

class Grid : public Component {
  FP_KIND(Grid)
 public:
  float cellSize = 0.08f;
  std::string mapFile;  // e.g. "maps/1.tmj", relative to the assets folder; empty: no tiles yet
  std::string tileSet = "tiles/tiles.tsj";  // the tile set of a grid without a map file

  void Fields(FieldVisitor& v) override {
    v("cellSize", cellSize);
    v("mapFile", mapFile);
    v("tileSet", tileSet);
  }

  // The cell that holds a world point, and a cell's centre in world space.
  Int3 WorldToCell(Vec3 world) const;
  Vec3 GetCellCenterWorld(Int3 cell) const;
  GridGeometry Geometry() const;

  // The grid's map file, read on first use (throws std::runtime_error naming the file).
  TiledMap& Map() const;
  std::shared_ptr<const TileSet> Tiles() const;
  // Writes every child map's tiles back to the map file (the level author's tools use this).
  void SaveMap() const;

 private:
  std::string AssetPath(const std::string& relative) const;
  mutable std::shared_ptr<TiledMap> map_;
  mutable std::shared_ptr<const TileSet> tiles_;
};

}  // namespace engine::tiles
