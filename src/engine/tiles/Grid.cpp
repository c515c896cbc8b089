/*
 * Converts between world points and cells, and loads on first use the map and tile set that the
 * child tile maps share. Map() and Tiles() lean on each other: with a map file the set comes from
 * the map, without one an empty map borrows the set from Tiles(). SaveMap() runs the other way,
 * gathering the children's layers into the cached map before writing it.
 */
#include "engine/tiles/Grid.h"

#include <filesystem>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "engine/platform/AssetsDir.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tiles/GridGeometry.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TiledMap.h"
#include "engine/tiles/TiledTileSet.h"

namespace engine::tiles {

// Built on each call from the object's position, so no stored origin has to follow a moved grid.
GridGeometry Grid::Geometry() const {
  GridGeometry g;
  g.cellSize = cellSize;
  const Vec3 p = object().Position();
  g.origin = {p.x, p.y};
  return g;
}

Int3 Grid::WorldToCell(Vec3 world) const {
  const Cell c = Geometry().WorldToCell({world.x, world.y});
  return {c.x, c.y, 0};
}

Vec3 Grid::GetCellCenterWorld(Int3 cell) const {
  const Vec2 c = Geometry().CellCenter(Cell{cell.x, cell.y, 0});
  return {c.x, c.y, 0};
}

std::string Grid::AssetPath(const std::string& relative) const {
  const render::SpriteLibrary* sprites = services().sprites;
  const std::string root = sprites ? sprites->AssetsRoot() : FindAssetsDir();
  return root + "/" + relative;
}

TiledMap& Grid::Map() const {
  // Both this method and Tiles() branch on mapFile being empty, and in opposite directions, which
  // keeps their mutual calls from recursing. Once filled, the cache ignores later changes to
  // mapFile.
  if (!map_) {
    if (mapFile.empty()) {
      map_ = std::make_shared<TiledMap>();
      map_->tileSet = Tiles();
    } else {
      map_ = std::make_shared<TiledMap>(TiledMap::Load(AssetPath(mapFile)));
    }
  }
  return *map_;
}

std::shared_ptr<const TileSet> Grid::Tiles() const {
  if (!tiles_) {
    if (!mapFile.empty()) {
      tiles_ = Map().tileSet;
    } else {
      auto set = TiledTileSet::Load(AssetPath(tileSet));
      tiles_ = std::make_shared<TileSet>(std::move(set.tiles));
    }
  }
  return tiles_;
}

void Grid::SaveMap() const {
  if (mapFile.empty())
    throw std::runtime_error("the grid \"" + object().Path() + "\" names no map file");
  TiledMap& m = Map();
  // Layer() dereferences what TileMap::OnEnterWorld creates, so the children must have entered the
  // world before a save.
  for (Object* child : object().children())
    if (const TileMap* t = child->Get<TileMap>()) m.SetLayer(child->name(), t->Layer());
  m.Save(AssetPath(mapFile));
}

}  // namespace engine::tiles

FP_REGISTER_KIND(engine::tiles::Grid)
