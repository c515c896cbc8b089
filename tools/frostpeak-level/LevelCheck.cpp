/*
 * Loads a scene, runs six checks over it and turns their findings into printed lines and an exit
 * status. CheckLevel first fills one LevelView with the builder, the grid and what the camera can
 * show, because the checks skip the parts for which it holds null. They all add to one Findings
 * list, which is printed once the last has run. The formatters and grid helpers here are shared
 * with the checks, so numbers, paths and rows read alike in every message.
 */
#include "LevelCheck.h"

#include <memory>
#include <ostream>
#include <sstream>

#include "Findings.h"
#include "engine/core/Object.h"
#include "engine/core/SceneError.h"
#include "engine/core/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "mountain/CaveGenerator.h"

namespace leveltool {

// A separator is added only when something stands before it, so a finding with neither file nor
// place, such as a template fault, starts with its own text.
std::string Finding::Line() const {
  std::string line = file;
  if (!where.empty()) line += (line.empty() ? "" : ": ") + where;
  line += (line.empty() ? "" : ": ") + what;
  if (!fix.empty()) line += "; " + fix;
  return line;
}

// Six digits hide float noise: 0.92f is stored as about 0.92000002 and prints as 0.92.
std::string Num(float v) {
  std::ostringstream s;
  s.precision(6);
  s << v;
  return s.str();
}

std::string ObjectAt(const std::string& path) {
  return "object \"" + path + "\"";
}

// The editor counts rows downwards from 0, so grid row -1 is its row 0 and each row lower adds
// one: -1 - (-9) = 8.
std::string RowText(int32_t row) {
  return "row " + std::to_string(row) + " (Tiled row " + std::to_string(-1 - row) + ")";
}

// The centre lies half a cell below the edge: a centre at y 4.5 with cells of size 1 gives 5.
float RowTop(const engine::tiles::Grid& grid, int32_t row) {
  return grid.GetCellCenterWorld({0, row, 0}).y + grid.cellSize * 0.5f;
}

std::vector<const engine::tiles::TileMap*> TileMapsOf(const engine::tiles::Grid& grid) {
  std::vector<const engine::tiles::TileMap*> maps;
  for (const engine::Object* child : grid.object().children())
    if (const auto* m = child->Get<engine::tiles::TileMap>()) maps.push_back(m);
  return maps;
}

namespace {

// The scene's one level builder, and the grid its brick map belongs to (else the first grid).
void FindBuilderAndGrid(LevelView& v) {
  int builders = 0;
  for (engine::Object* o : v.shop.world().objects())
    if (auto* g = o->Get<game::CaveGenerator>()) {
      // The count goes on past the first builder, so that a second one can undo the choice below;
      // the checks then skip the floors rather than judge an arbitrary builder.
      if (++builders == 1) v.builder = g;
    }
  if (builders != 1) v.builder = nullptr;
  if (v.builder && v.builder->brickMap) v.grid = v.builder->brickMap->grid();
  if (!v.grid)
    for (engine::Object* o : v.shop.world().objects())
      if (const auto* grid = o->Get<engine::tiles::Grid>()) {
        v.grid = grid;
        break;
      }
  // The rows need both the reach and the grid, so they come after the search for the grid.
  v.reach = game::ReachOf(v.shop.world());
  if (v.reach && v.grid) v.rows = game::RowsOf(*v.reach, *v.grid);
}

}  // namespace

int CheckLevel(const std::string& sceneFile, const std::string& assetsDir, std::ostream& out,
               std::ostream& err) {
  Findings f;
  std::unique_ptr<app::LevelWorkshop> shop;
  try {
    shop = std::make_unique<app::LevelWorkshop>(sceneFile, assetsDir);
  } catch (const std::exception& e) {
    // A scene that does not load cannot be looked at further.
    f.Add("", "", e.what(), "mend that first: nothing else was checked");
  }
  if (shop) {
    // The values follow the order of LevelView's members. The view refers to the workshop and
    // points into its world, so it must not outlive shop.
    LevelView v{*shop, sceneFile, nullptr, nullptr, std::nullopt, std::nullopt};
    FindBuilderAndGrid(v);
    CheckSingles(v, f);
    CheckFloors(v, f);
    CheckBonusStage(v, f);
    CheckCreatures(v, f);
    CheckMaps(v, f);
    CheckTemplates(v, f);
  }
  // Findings go to out and the tally to err, so the lines can be piped without the summary.
  for (const Finding& x : f.list()) out << x.Line() << "\n";
  if (f.list().empty()) {
    out << sceneFile << ": the level passes the check\n";
    return 0;
  }
  err << "frostpeak-level: " << sceneFile << ": " << f.list().size()
      << (f.list().size() == 1 ? " problem" : " problems") << "\n";
  return 1;
}

}  // namespace leveltool
