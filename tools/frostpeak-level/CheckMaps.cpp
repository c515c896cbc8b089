// The grids' map files as stored: every layer one of the grid's tile maps, every painted row
// inside the level's height, every tile one the tile set names.
#include <map>

#include "Findings.h"
#include "app/NearestNames.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TiledMap.h"

namespace leveltool {

namespace {

// A layer belongs to the tile map whose object bears the same name, so the object names are what
// the file's layers are matched against.
std::vector<std::string> MapNames(const engine::tiles::Grid& grid) {
  std::vector<std::string> names;
  for (const engine::tiles::TileMap* m : TileMapsOf(grid)) names.push_back(m->object().name());
  return names;
}

void CheckGridMap(LevelView& v, Findings& f, const engine::tiles::Grid& grid) {
  const engine::tiles::TiledMap& map = grid.Map();
  const std::string file = v.shop.assets() + "/" + grid.mapFile;
  const std::vector<std::string> read = MapNames(grid);
  // Computed for this grid rather than taken from v.rows, which holds the rows of v.grid only.
  // Without a main camera it stays empty and no row is judged to be outside the level.
  const std::optional<game::RowSpan> rows =
      v.reach ? std::optional<game::RowSpan>(game::RowsOf(*v.reach, grid)) : std::nullopt;
  // The walk follows the layers in the file, so a tile map that has no layer there gives no
  // finding.
  for (const std::string& name : map.LayerNames()) {
    const std::string where = "layer \"" + name + "\"";
    if (std::find(read.begin(), read.end(), name) == read.end()) {
      // When no name is close enough to suggest, the fix lists all the tile maps of the grid
      // instead.
      const std::vector<std::string> near = app::NearestNames(name, read);
      f.Add(
          file, where,
          "no tile map of \"" + grid.object().Path() + "\" is named so, so the game never reads it",
          (near.empty() ? std::string("move its tiles to one of ") + app::OrList(read)
                        : "did you mean " + app::OrList(near) + "? Move its tiles there") +
              " and remove the layer");
    }
    // A layer that matched no tile map is still examined row by row, so its rows and tiles can add
    // findings of their own.
    const engine::tiles::TileLayer& layer = map.Layer(name);
    for (int32_t row : layer.RowIndices()) {
      const auto cells = layer.Row(row);
      // The suggested line clears from the first stored cell to the last: a row 40 with its end
      // cells at x -3 and 5 gives "clear", the layer's name, then "40 -3 5".
      if (rows && !rows->Contains(row))
        f.Add(file, where + " " + RowText(row),
              "the row lies outside the level, whose rows run from " + std::to_string(rows->low) +
                  " to " + std::to_string(rows->high) + " (what its camera can show)",
              "clear it: fp-paint line \"clear " + name + " " + std::to_string(row) + " " +
                  std::to_string(cells.front().x) + " " + std::to_string(cells.back().x) + "\"");
      // Counted afresh for each row and grouped by tile, so twelve cells with the same unnamed
      // tile make one line, not twelve.
      std::map<engine::tiles::TileId, size_t> unnamed;
      for (const engine::tiles::RowEntry& e : cells) {
        const engine::tiles::Tile* tile = map.tileSet ? map.tileSet->Find(e.tile) : nullptr;
        // Only a tile that the set holds with an empty name is counted; an id that Find does not
        // return is passed over.
        if (tile && tile->name.empty()) ++unnamed[e.tile];
      }
      for (const auto& [id, count] : unnamed)
        f.Add(file, where + " " + RowText(row),
              std::to_string(count) + " cells hold tile " + std::to_string(id) +
                  ", which the tile set does not name (a frame of an animated tile)",
              "paint a named tile there (docs/making-levels.md lists them)");
    }
  }
}

}  // namespace

void CheckMaps(LevelView& v, Findings& f) {
  // Every grid in the scene is visited, not just the builder's. One without a map file has no
  // stored layers to compare and is skipped.
  for (engine::Object* o : v.shop.world().objects())
    if (const auto* grid = o->Get<engine::tiles::Grid>())
      if (!grid->mapFile.empty()) CheckGridMap(v, f, *grid);
}

}  // namespace leveltool
