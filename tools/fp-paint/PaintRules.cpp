/*
 * Works out what a level scene permits a paint list to touch and turns each breach into a readable
 * line. SceneOfMap guesses the scene from the map's path, RulesFor loads that scene and collects
 * layers, rows and tiles from the grid that reads the map, and Refusals checks the steps against
 * them. Problems with the scene are thrown, while problems with steps are returned, so a caller
 * can report them together and paint only when the result is empty.
 */
#include "PaintRules.h"

#include <filesystem>
#include <stdexcept>

#include "app/LevelWorkshop.h"
#include "app/NearestNames.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tiles/Grid.h"
#include "engine/tiles/TileMap.h"
#include "engine/tiles/TileSet.h"

namespace fppaint {

namespace fs = std::filesystem;

// Works on the path text alone, without touching the disk: "assets/maps/3.tmj" goes through
// "assets/maps/../scenes/3" to "assets/scenes/3.json". The extension is appended, so a dot within
// the stem survives: "a.b.tmj" gives "a.b.json".
std::string SceneOfMap(const std::string& mapFile) {
  const fs::path map(mapFile);
  fs::path maps = map.parent_path();
  if (maps.empty()) maps = ".";
  return ((maps / ".." / "scenes" / map.stem()).lexically_normal().string() + ".json");
}

PaintRules RulesFor(const std::string& mapFile, const std::string& sceneFile) {
  if (!fs::exists(sceneFile))
    throw std::runtime_error("no level scene " + sceneFile + " for the map " + mapFile +
                             "; name the scene whose grid reads the map: --scene FILE");
  app::LevelWorkshop shop(sceneFile, "");
  std::error_code ec;
  for (engine::Object* o : shop.world().objects()) {
    const auto* grid = o->Get<engine::tiles::Grid>();
    if (!grid || grid->mapFile.empty()) continue;
    // Compares the files themselves, so different spellings of one path still match. With ec
    // passed, a grid whose file cannot be found counts as no match instead of throwing. The first
    // grid that matches decides the rules.
    if (!fs::equivalent(shop.assets() + "/" + grid->mapFile, mapFile, ec)) continue;
    PaintRules rules;
    rules.scene = sceneFile;
    for (const engine::Object* child : o->children())
      if (child->Get<engine::tiles::TileMap>()) rules.layers.push_back(child->name());
    // Without a reach, rows stays empty and Refusals skips the row check.
    if (const auto reach = game::ReachOf(shop.world())) rules.rows = game::RowsOf(*reach, *grid);
    // The shared pointer keeps the tile set usable after the workshop is destroyed on return.
    rules.tiles = grid->Tiles();
    return rules;
  }
  throw std::runtime_error("no grid of " + sceneFile + " reads the map " + mapFile +
                           " (Grid.mapFile); name the scene whose grid does: --scene FILE");
}

namespace {

std::vector<std::string> TileNames(const engine::tiles::TileSet& set) {
  std::vector<std::string> names;
  for (const engine::tiles::Tile& t : set.Tiles())
    if (!t.name.empty()) names.push_back(t.name);
  return names;
}

}  // namespace

// The three checks are independent, so one step can add up to three lines, and the lines follow
// the order of the steps.
std::vector<std::string> Refusals(const std::vector<PaintStep>& steps, const PaintRules& rules,
                                  const std::string& listFile) {
  std::vector<std::string> lines;
  const std::vector<std::string> tiles =
      rules.tiles ? TileNames(*rules.tiles) : std::vector<std::string>();
  for (const PaintStep& s : steps) {
    const std::string at = listFile + ":" + std::to_string(s.line) + ": ";
    if (std::find(rules.layers.begin(), rules.layers.end(), s.layer) == rules.layers.end()) {
      const std::vector<std::string> near = app::NearestNames(s.layer, rules.layers);
      lines.push_back(at + "the game reads no layer \"" + s.layer +
                      "\" (no tile map of the grid in " + rules.scene + " is named so); " +
                      (near.empty() ? "the layers it reads: " + app::OrList(rules.layers)
                                    : "did you mean " + app::OrList(near) + "?"));
    }
    if (rules.rows && !rules.rows->Contains(s.row))
      lines.push_back(at + "row " + std::to_string(s.row) + " lies outside the level, whose rows " +
                      "run from " + std::to_string(rules.rows->low) + " to " +
                      std::to_string(rules.rows->high) + " (what its camera can show, " +
                      rules.scene + "); paint a row in that span");
    // A clear names no tile, so this check is for paint steps only; it is also skipped when the
    // grid has no tile set.
    if (!s.clear && rules.tiles && !rules.tiles->FindByName(s.tile)) {
      const std::vector<std::string> near = app::NearestNames(s.tile, tiles);
      lines.push_back(at + "\"" + s.tile + "\" is not a tile of the tile set; " +
                      (near.empty() ? "the tiles are listed in docs/making-levels.md"
                                    : "the nearest are " + app::OrList(near)) +
                      " (animated tiles go by their animation's name)");
    }
  }
  return lines;
}

}  // namespace fppaint
