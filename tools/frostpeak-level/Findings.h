#pragma once
// What the level check found: one line per problem, naming the file, the place in it (an object
// path or a map row), what is wrong and what would fix it.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/LevelWorkshop.h"
#include "mountain/LevelReach.h"

namespace engine::tiles {
class Grid;
class TileMap;
}  // namespace engine::tiles
namespace game {
class CaveGenerator;
}

namespace leveltool {

struct Finding {
  std::string file, where, what, fix;
  std::string Line() const;
};

class Findings {
 public:
  void Add(std::string file, std::string where, std::string what, std::string fix) {
    list_.push_back({std::move(file), std::move(where), std::move(what), std::move(fix)});
  }
  const std::vector<Finding>& list() const { return list_; }

 private:
  std::vector<Finding> list_;
};

// The loaded level and what every part of the check needs of it.
struct LevelView {
  app::LevelWorkshop& shop;
  std::string sceneFile;                      // as given, for the lines
  game::CaveGenerator* builder = nullptr;     // null when the scene has none, or several
  const engine::tiles::Grid* grid = nullptr;  // the grid of the builder's brick map
  std::optional<game::LevelReach> reach;      // null without a main camera
  std::optional<game::RowSpan> rows;          // the rows of the reach on `grid`
};

// A float as a level author writes it (up to six significant digits).
std::string Num(float v);
// "object \"Caves/3\"".
std::string ObjectAt(const std::string& path);
// "row -9 (Tiled row 8)": the grid's row, and the row the map editor shows.
std::string RowText(int32_t row);
// The world y of the top edge of a grid row.
float RowTop(const engine::tiles::Grid& grid, int32_t row);
// The grid's tile maps, in child order.
std::vector<const engine::tiles::TileMap*> TileMapsOf(const engine::tiles::Grid& grid);

// The parts of the check; each adds what it finds.
void CheckSingles(LevelView& v, Findings& f);
void CheckFloors(LevelView& v, Findings& f);
void CheckBonusStage(LevelView& v, Findings& f);
void CheckCreatures(LevelView& v, Findings& f);
void CheckMaps(LevelView& v, Findings& f);
void CheckTemplates(LevelView& v, Findings& f);

}  // namespace leveltool
