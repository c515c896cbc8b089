#pragma once
// One tile map of a grid. Its tiles come from the grid's map file (the layer named after this
// object); a solid map's collision shape follows its tiles, changed tiles colliding differently
// from the next physics step. The solid body carries the object's tag and layer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine::tiles {

class Grid;
class TileLayer;
class TileSet;
struct Tile;

// A box of cells: `min` and `size` (empty when any size is 0).
struct CellBounds {
  Int3 min;
  Int3 size;
};

class TileMap : public Component {
  FP_KIND(TileMap)
 public:
  bool solid = true;
  int32_t sortingOrder = 0;
  Color color;

  void Fields(FieldVisitor& v) override;

  bool HasTile(Int3 cell) const;
  // The tile in a cell, or null.
  const Tile* GetTile(Int3 cell) const;
  // Sets a tile (null clears the cell). `tile` comes from this map's tile set.
  void SetTile(Int3 cell, const Tile* tile);
  // Sets a tile by name from the tile set; a null/empty reference clears the cell.
  void SetTile(Int3 cell, const TileRef& tile);
  CellBounds cellBounds() const;
  Int3 WorldToCell(Vec3 world) const;
  Vec3 GetCellCenterWorld(Int3 cell) const;
  const Tile* FindTile(const std::string& name) const;
  // Calls `fn` for every tile whose cell overlaps the world rectangle (for drawing visible cells).
  void ForEachTileIn(Rect world, const std::function<void(Int3, const Tile&)>& fn) const;
  // The tile's sprite reference to draw now (animated tiles advance with game time).
  std::string SpriteOf(const Tile& tile, double gameTime) const;

  void OnEnterWorld() override;
  void OnLeaveWorld() override;

  // The map's cells (its solid shape is rebuilt from the rows it reports changed).
  const TileLayer& Layer() const;
  TileLayer& MutableLayer();
  const Grid* grid() const { return grid_; }

 private:
  const Grid* grid_ = nullptr;
  std::shared_ptr<const TileSet> set_;
  std::shared_ptr<TileLayer> layer_;
};

}  // namespace engine::tiles
