/*
 * Gives one grid child its own editable layer of tiles. OnEnterWorld() fills grid_, set_ and
 * layer_, and nearly everything else relies on them: the layer holds only ids, the set turns ids
 * into tiles, and the grid does the coordinate work. Only HasTile() and GetTile() check for a
 * missing layer, so other calls that use cells or tiles must wait until the map has entered the
 * world.
 */
#include "engine/tiles/TileMap.h"

#include <stdexcept>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/GridGeometry.h"
#include "engine/tiles/TileLayer.h"
#include "engine/tiles/TileSet.h"
#include "engine/tiles/TiledMap.h"

namespace engine::tiles {

void TileMap::Fields(FieldVisitor& v) {
  v("solid", solid);
  v("sortingOrder", sortingOrder);
  v("color", color);
}

void TileMap::OnEnterWorld() {
  Object* parent = object().parent();
  grid_ = parent ? parent->Get<Grid>() : nullptr;
  if (!grid_)
    throw std::runtime_error("the tile map \"" + object().Path() + "\" is not a child of a Grid");
  set_ = grid_->Tiles();
  const TiledMap& map = grid_->Map();
  const TileLayer* stored = map.FindLayer(object().name());
  // The layer is a copy, so edits reach the grid's map only through Grid::SaveMap(). A map with no
  // stored layer under its name starts empty.
  layer_ = std::make_shared<TileLayer>(stored ? *stored : TileLayer());
  // Registration comes last, when the grid, set and layer are in place for the physics scene to
  // read.
  if (solid)
    if (auto* physics = world().system<physics::PhysicsScene>()) physics->AddTileMap(*this);
}

void TileMap::OnLeaveWorld() {
  // Not conditional on solid, which is a public field and may have changed since the map entered.
  if (auto* physics = world().system<physics::PhysicsScene>()) physics->RemoveTileMap(*this);
}

const TileLayer& TileMap::Layer() const {
  return *layer_;
}
TileLayer& TileMap::MutableLayer() {
  return *layer_;
}

bool TileMap::HasTile(Int3 cell) const {
  return layer_ && layer_->Has(Cell{cell.x, cell.y, cell.z});
}

const Tile* TileMap::GetTile(Int3 cell) const {
  if (!layer_) return nullptr;
  auto id = layer_->Get(Cell{cell.x, cell.y, cell.z});
  // An id the set does not know yields null here, although HasTile() is true for that cell.
  return id ? set_->Find(*id) : nullptr;
}

void TileMap::SetTile(Int3 cell, const Tile* tile) {
  const Cell c{cell.x, cell.y, cell.z};
  if (!tile) {
    layer_->Clear(c);
    return;
  }
  // Tiles from another set are matched by name, so a fill table may name any map's tiles.
  const Tile* own = set_->Find(tile->id);
  // An id means something only within its own set, so the name has to agree too. If id 4 is
  // "Steel" in the caller's set but "Ice" here, the lookup by name finds this map's "Steel" under
  // its own id. Unnamed tiles can match by id only, because empty names are not indexed.
  if (!own || own->name != tile->name) own = set_->FindByName(tile->name);
  if (!own)
    throw std::runtime_error("the tile map \"" + object().Path() + "\" has no tile \"" +
                             tile->name + "\"");
  layer_->Set(c, own->id);
}

void TileMap::SetTile(Int3 cell, const TileRef& tile) {
  if (tile.path.empty()) {
    // The cast selects the pointer overload, whose null case clears the cell.
    SetTile(cell, static_cast<const Tile*>(nullptr));
    return;
  }
  const Tile* t = set_->FindByName(tile.path);
  if (!t)
    throw std::runtime_error("the tile map \"" + object().Path() + "\" has no tile \"" + tile.path +
                             "\"");
  layer_->Set(Cell{cell.x, cell.y, cell.z}, t->id);
}

const Tile* TileMap::FindTile(const std::string& name) const {
  return set_->FindByName(name);
}

CellBounds TileMap::cellBounds() const {
  const CellBox b = layer_->CellBounds();
  return {{b.origin.x, b.origin.y, b.origin.z}, {b.size.x, b.size.y, b.size.z}};
}

Int3 TileMap::WorldToCell(Vec3 world) const {
  return grid_->WorldToCell(world);
}
Vec3 TileMap::GetCellCenterWorld(Int3 cell) const {
  return grid_->GetCellCenterWorld(cell);
}

void TileMap::ForEachTileIn(Rect world, const std::function<void(Int3, const Tile&)>& fn) const {
  // The box includes cells that only share the rectangle's far border: with 0.08 cells from origin
  // 0, a rectangle from 0 to 0.16 covers indices 0 to 2 on each axis. Since fn runs during the
  // walk over the layer's rows, it must not change this map.
  const CellBox box = grid_->Geometry().CellsTouching(world);
  layer_->ForEachCellIn(box, [&](const Cell& c, TileId id) {
    if (const Tile* t = set_->Find(id)) fn({c.x, c.y, c.z}, *t);
  });
}

std::string TileMap::SpriteOf(const Tile& tile, double gameTime) const {
  return tile.SpriteAt(gameTime);
}

}  // namespace engine::tiles

FP_REGISTER_KIND(engine::tiles::TileMap)
