#pragma once
// The map editor's tile set over a sprite sheet laid out as a grid of tile cells: which cell is
// which tile. Every frame of the tile size is a still tile named after the frame; a clip of such
// frames is one animated tile named after the clip, in the cell of its first frame, its later
// frames' cells serving only as frames. Cells holding smaller frames, or nothing, are no tiles.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fptileset {

struct SheetGrid {
  int tileWidth = 8, tileHeight = 8;
  int margin = 0, spacing = 0;
  int columns = 1, rows = 1;
  int imageWidth = 0, imageHeight = 0;
};

struct PlannedTile {
  std::string name;    // empty for a cell that is only an animation frame, or no tile at all
  std::string sprite;  // "<sheet>/<frame>"; empty for a cell that is no tile
  std::vector<std::string> animation;  // sprites in playing order; empty for a still tile
  float fps = 0;
};

struct TilePlan {
  SheetGrid grid;
  std::vector<PlannedTile> cells;  // one per grid cell, in id order (along the rows)
};

// Reads the sheet's frames and clips. `imageWidth` and `imageHeight` are the sheet image's size.
// Throws std::runtime_error naming the fault: a tile frame off the grid, two frames in one cell,
// a clip that mixes tile frames with frames of another size, a frame in two clips.
TilePlan PlanTiles(const nlohmann::ordered_json& sheet, const std::string& sheetName,
                   int imageWidth, int imageHeight, int tileWidth, int tileHeight);

}  // namespace fptileset
