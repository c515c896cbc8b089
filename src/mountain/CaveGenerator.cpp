/*
 * Turns a list of cave types into scene objects and painted tiles. Entry i of caveTypes picks the
 * template, the steel tile and the brick tile of floor i, which keeps objects and rows in step.
 * GenerateCaves and PaintTiles can run in either order, and both change nothing when Validate
 * returns a message. RemoveCaves undoes the first through caveList, while RemoveTiles clears whole
 * maps, whoever painted them.
 */
#include "mountain/CaveGenerator.h"

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tiles/TileSet.h"

FP_REGISTER_KIND(game::CaveGenerator)

namespace game {

using engine::Int3;

void CaveGenerator::Fields(engine::FieldVisitor& v) {
  v("floorCount", floorCount);
  v("caves", caves);
  v("caveTypes", caveTypes);
  v("steelTiles", steelTiles);
  v("brickTiles", brickTiles);
  v("brickMap", brickMap);
  v("steelMap", steelMap);
  v("otherMaps", otherMaps);
  v("bonusWallL", bonusWallL);
  v("bonusWallR", bonusWallR);
}

std::string CaveGenerator::Validate() const {
  if (floorCount < 0)
    return "floorCount is " + std::to_string(floorCount) + "; it cannot be negative";
  // Surplus entries are allowed and go unread. The cast relies on the negative count having been
  // turned away above.
  if (caveTypes.size() < static_cast<size_t>(floorCount))
    return "caveTypes has " + std::to_string(caveTypes.size()) + " entries for " +
           std::to_string(floorCount) +
           " floors; give one cave type a floor (frostpeak-level --cave-types 0,1,...), or all 0 "
           "with set-caves";
  if (steelTiles.size() < 3)
    return "steelTiles has " + std::to_string(steelTiles.size()) +
           " entries; at least 3 are needed (entry 2 paints the top row)";
  // One type indexes three lists, so each is checked: with types {0, 3}, four caves and three
  // steel tiles, floor 1 fails on steelTiles.
  for (int32_t i = 0; i < floorCount; ++i) {
    const int32_t t = caveTypes[static_cast<size_t>(i)];
    const std::string what =
        "caveTypes[" + std::to_string(i) + "] is " + std::to_string(t) + ", but ";
    if (t < 0) return what + "cave types cannot be negative";
    const size_t type = static_cast<size_t>(t);
    if (type >= caves.size())
      return what + "caves has only " + std::to_string(caves.size()) + " entries";
    if (type >= steelTiles.size())
      return what + "steelTiles has only " + std::to_string(steelTiles.size()) + " entries";
    if (type >= brickTiles.size())
      return what + "brickTiles has only " + std::to_string(brickTiles.size()) + " entries";
    if (!caves[type]) return what + "caves[" + std::to_string(t) + "] names no template";
  }
  if (!bonusWallL) return "bonusWallL names no template";
  if (!bonusWallR) return "bonusWallR names no template";
  if (!brickMap) return "brickMap is not set";
  if (!steelMap) return "steelMap is not set";
  return "";
}

engine::Object* CaveGenerator::MakeCopy(const engine::TemplateRef& t, engine::Vec3 position) {
  engine::Object* copy = world().Instantiate(t.name, position, 0, &object());
  if (copy) caveList.push_back(copy->handle());
  return copy;
}

void CaveGenerator::GenerateCaves() {
  if (!Validate().empty()) return;
  // Nothing is cleared first: a second run without RemoveCaves adds another set at the same
  // heights.
  for (int32_t i = 0; i < floorCount; ++i) {
    const auto& t = caves[static_cast<size_t>(caveTypes[static_cast<size_t>(i)])];
    // Named before its first frame, so the floor's sign reads its number.
    if (engine::Object* floor = MakeCopy(t, {0, FloorHeight(i), 0}))
      floor->SetName(std::to_string(i + 1));
  }
  // The walls must be made last, because CaveNumber takes the parent's third child from the end as
  // the top floor. With 10 floors they stand at 0.48 * 13 - 0.48 = 5.76, the last floor at 3.88.
  const float wallY = WallHeight(floorCount);
  MakeCopy(bonusWallL, {-0.92f, wallY, 0});
  MakeCopy(bonusWallR, {0.92f, wallY, 0});
}

void CaveGenerator::PaintSteelSides(int32_t row, const engine::TileRef& tile) {
  for (int32_t x = kLeftSteelFirst; x >= kLeftSteelLast; --x)
    steelMap->SetTile(Int3{x, row, 0}, tile);
  for (int32_t x = kRightSteelFirst; x <= kRightSteelLast; ++x)
    steelMap->SetTile(Int3{x, row, 0}, tile);
}

void CaveGenerator::PaintTiles() {
  if (!Validate().empty()) return;
  // One row step above the last floor: 10 floors use rows -9 to 45, and this is row 51. It is
  // painted even when there are no floors.
  PaintSteelSides(FloorRow(floorCount), steelTiles[kTopRowSteel]);
  if (floorCount < 1) return;
  for (int32_t i = 0; i < floorCount; ++i) {
    const int32_t row = FloorRow(i);
    const size_t t = static_cast<size_t>(caveTypes[static_cast<size_t>(i)]);
    PaintSteelSides(row, steelTiles[t]);
    for (int32_t x = kBrickFirst; x <= kBrickLast; ++x)
      brickMap->SetTile(Int3{x, row, 0}, brickTiles[t]);
  }
}

void CaveGenerator::RemoveTiles() {
  std::vector<engine::tiles::TileMap*> maps{steelMap.get(), brickMap.get()};
  for (const MapRef& m : otherMaps) maps.push_back(m.get());
  for (engine::tiles::TileMap* map : maps) {
    if (!map) continue;
    // The bounds are copied before any tile goes, so clearing cannot shift the loops. The upper
    // ends are exclusive.
    const engine::tiles::CellBounds b = map->cellBounds();
    for (int32_t z = b.min.z; z < b.min.z + b.size.z; ++z)
      for (int32_t y = b.min.y; y < b.min.y + b.size.y; ++y)
        for (int32_t x = b.min.x; x < b.min.x + b.size.x; ++x) {
          const Int3 cell{x, y, z};
          if (map->HasTile(cell))
            map->SetTile(cell, static_cast<const engine::tiles::Tile*>(nullptr));
        }
  }
}

void CaveGenerator::RemoveCaves() {
  // A handle whose object is already gone tests false and is skipped.
  for (const engine::ObjectHandle& h : caveList)
    if (h) world().DestroyImmediate(*h);
  caveList.clear();
}

void CaveGenerator::SetCaves() {
  // A negative count gives an empty list; cast directly, it would become a huge size.
  caveTypes.assign(static_cast<size_t>(floorCount > 0 ? floorCount : 0), 0);
}

}  // namespace game
