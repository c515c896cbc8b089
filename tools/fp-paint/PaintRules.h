#pragma once
// What a level allows its paint list: the layers its grid reads (one per tile map), the rows its
// camera can ever show, and the tiles its tile set names. Read from the level scene whose grid
// names the map file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PaintList.h"
#include "mountain/LevelReach.h"

namespace engine::tiles {
class TileSet;
}

namespace fppaint {

struct PaintRules {
  std::string scene;                // the scene the rules come from
  std::vector<std::string> layers;  // the grid's tile maps, in child order
  std::optional<game::RowSpan> rows;
  std::shared_ptr<const engine::tiles::TileSet> tiles;
};

// The scene that uses a map file by the assets layout: maps/<n>.tmj belongs to scenes/<n>.json.
std::string SceneOfMap(const std::string& mapFile);

// Throws std::runtime_error (or a scene fault) when the scene cannot be read or no grid of it
// reads the map file.
PaintRules RulesFor(const std::string& mapFile, const std::string& sceneFile);

// One line per step the rules refuse: "<list>:<line>: <what>; <fix>".
std::vector<std::string> Refusals(const std::vector<PaintStep>& steps, const PaintRules& rules,
                                  const std::string& listFile);

}  // namespace fppaint
