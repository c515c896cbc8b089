#pragma once
// A level's tile maps as the map editor stores them: one .tmj file with one tile layer per map,
// named after the map ("BrickMap", "SteelMap", "ConveyorLeftBrick", ...), painted with tiles of
// one external .tsj tile set. Maps are "infinite" in the editor's sense (stored in chunks), so
// cells may lie at negative coordinates; editor row r is grid row -1 - r (see TiledRows.h).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileSet.h"

namespace engine::tiles {

class TiledMap {
 public:
  // Reads the map and the tile set it names (relative to the map file). Throws
  // std::runtime_error naming the file and the fault: bad JSON, a map that is not orthogonal or
  // not infinite, compressed tile data, flipped tiles, or a tile id outside the tile set.
  // Freshly loaded layers report all their rows dirty.
  static TiledMap Load(const std::string& path);
  // Writes the .tmj (not the tile set). Fields and layers of the loaded file that this game does
  // not use are kept; tile layers that were removed are dropped, new ones are added at the end.
  // Throws std::runtime_error when a cell holds a tile the tile set lacks, or on a write failure.
  void Save(const std::string& path) const;

  // The tile layer of that name; throws std::runtime_error naming the file when there is none.
  TileLayer& Layer(std::string_view name);
  const TileLayer& Layer(std::string_view name) const;
  const TileLayer* FindLayer(std::string_view name) const;
  // Adds the layer, or replaces the one of that name. References returned earlier by Layer()
  // may no longer be valid afterwards.
  TileLayer& SetLayer(const std::string& name, TileLayer layer);
  bool RemoveLayer(std::string_view name);
  // The tile layers' names in file order.
  std::vector<std::string> LayerNames() const;

  // The tile set, relative to the map file, and the id the editor gives its first tile.
  std::string tileSetSource = "tiles.tsj";
  TileId firstGid = 1;
  // Checked against on saving; null means "not checked" (a map made in code).
  std::shared_ptr<const TileSet> tileSet;
  int tileWidth = 8, tileHeight = 8;  // pixels

 private:
  std::string Where() const;
  TileLayer* FindMutable(std::string_view name);

  std::string path_;      // where the map was loaded from, for messages
  std::string document_;  // the file as loaded, for the fields kept on saving
  std::vector<std::pair<std::string, TileLayer>> layers_;
};

}  // namespace engine::tiles
