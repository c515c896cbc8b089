#include "TileNames.h"

#include <sstream>

#include "engine/tiles/TileSet.h"

namespace fppaint {

namespace {

bool Has(const std::string& name, const char* part) {
  return name.find(part) != std::string::npos;
}

// The families by which ice blocks choose the brick that mends a hole.
std::string FamilyOf(const std::string& name) {
  for (const char* family : {"Grass", "Dirt", "Ice"})
    if (Has(name, family)) return family;
  return "none";
}

// Where the level's paint lists put such a tile: the map whose tag gives it its behaviour.
std::string LayerOf(const std::string& name) {
  if (Has(name, "Conveyor")) {
    const std::string side = Has(name, "Left") ? "Left" : "Right";
    return Has(name, "Steel") ? "Conveyor" + side + "Steel (a belt on the steel sides)"
                              : "Conveyor" + side + "Brick (a belt in the brick band)";
  }
  if (name == "SteelVertical") return "SteelVertical (a post)";
  if (Has(name, "Brick")) return "BrickMap";
  if (Has(name, "Steel")) return "SteelMap";
  return "any";
}

}  // namespace

std::string TileNamesTable(const engine::tiles::TileSet& tiles) {
  std::ostringstream out;
  out.precision(3);
  out << "| Tile | Family | Drawn | Painted on |\n|---|---|---|---|\n";
  for (const engine::tiles::Tile& t : tiles.Tiles()) {
    if (t.name.empty()) continue;  // a frame of an animated tile
    out << "| `" << t.name << "` | " << FamilyOf(t.name) << " | ";
    if (t.animation)
      out << "animated, " << t.animation->frames.size() << " frames at " << t.animation->speed
          << " a second";
    else
      out << "still";
    out << " | " << LayerOf(t.name) << " |\n";
  }
  return out.str();
}

}  // namespace fppaint
