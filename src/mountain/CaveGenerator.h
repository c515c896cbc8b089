#pragma once
// The level builder: stacks copies of floor templates one above the other, puts the two walls of
// the bonus stage above the last floor, and paints each floor's row of bricks and steel. The
// level author runs its operations while building a level (see tools/frostpeak-level); during
// play it does nothing, and the game reads only floorCount from it.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/tiles/TileMap.h"

namespace game {

class CaveGenerator : public engine::Behaviour {
  FP_KIND(CaveGenerator)
 public:
  using MapRef = engine::Ref<engine::tiles::TileMap>;

  int32_t floorCount = 0;                  // floors of the level, not counting the bonus stage
  std::vector<engine::TemplateRef> caves;  // floor templates, by cave type
  // What GenerateCaves made since this builder was created or loaded, in creation order. Not a
  // field: it is not stored with the level, so floors stored earlier are the author's to remove.
  std::vector<engine::ObjectHandle> caveList;
  std::vector<int32_t> caveTypes;           // the cave type of each floor, lowest first
  std::vector<engine::TileRef> steelTiles;  // by cave type; entry 2 also paints the top row
  std::vector<engine::TileRef> brickTiles;  // by cave type
  MapRef brickMap;
  MapRef steelMap;
  std::vector<MapRef> otherMaps;  // further maps that RemoveTiles clears
  engine::TemplateRef bonusWallL, bonusWallR;

  // Cell layout of every painted row.
  static constexpr int32_t kLeftSteelFirst = -13, kLeftSteelLast = -29;
  static constexpr int32_t kBrickFirst = -12, kBrickLast = 11;
  static constexpr int32_t kRightSteelFirst = 12, kRightSteelLast = 29;
  static constexpr int32_t kRowsPerFloor = 6;
  static constexpr int32_t kFirstRow = -9;
  static constexpr size_t kTopRowSteel = 2;

  void Fields(engine::FieldVisitor& v) override;

  // Makes the floors and the two bonus walls as children of this object.
  void GenerateCaves();
  // Paints the top row's steel sides and every floor's row.
  void PaintTiles();
  // Clears every tile of the steel map, the brick map and each of otherMaps.
  void RemoveTiles();
  // Destroys everything in caveList at once and empties it.
  void RemoveCaves();
  // Gives every floor cave type 0 (caveTypes sized to floorCount).
  void SetCaves();

  // Empty when GenerateCaves and PaintTiles can run on this configuration; otherwise what is
  // wrong with it. The two operations do nothing on a configuration that fails this.
  std::string Validate() const;

  // A floor's name is its number, in decimal.
  static bool IsFloorName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
      if (c < '0' || c > '9') return false;
    return true;
  }
  // The row a floor is painted on, and the height its object stands at.
  static int32_t FloorRow(int32_t floor) { return kRowsPerFloor * floor + kFirstRow; }
  static float FloorHeight(int32_t floor) { return 0.48f * static_cast<float>(floor) - 0.44f; }
  static float WallHeight(int32_t floorCount) {
    return 0.48f * static_cast<float>(floorCount + 3) - 0.48f;
  }

 private:
  void PaintSteelSides(int32_t row, const engine::TileRef& tile);
  engine::Object* MakeCopy(const engine::TemplateRef& t, engine::Vec3 position);
};

}  // namespace game
