/*
 * Works out a tile plan from a sheet's JSON in three passes over shared cell lists. The grid is
 * derived from the frames' positions, then each frame is placed in a cell and the tile-sized ones
 * become still tiles. Clips come last because they overwrite those still tiles: the first frame's
 * cell turns into the animated tile and the others lose their names. Any contradiction in the
 * sheet throws, so a plan that is returned is complete.
 */
#include "TilePlan.h"

#include <algorithm>
#include <climits>
#include <map>
#include <stdexcept>

namespace fptileset {

namespace {

using Json = nlohmann::ordered_json;

// A frame without a width or height reads as 0 and so is no tile, as long as the tile size is
// above 0.
bool IsTileSized(const Json& frame, const SheetGrid& g) {
  return frame.value("w", 0) == g.tileWidth && frame.value("h", 0) == g.tileHeight;
}

// The grid the tile frames lie on: the margin is where the first cell starts, the spacing what
// separates neighbouring cells.
SheetGrid FindGrid(const Json& frames, int imageWidth, int imageHeight, int tw, int th) {
  SheetGrid g;
  g.tileWidth = tw;
  g.tileHeight = th;
  g.imageWidth = imageWidth;
  g.imageHeight = imageHeight;
  // The smaller frames count towards the margin too, but only tile-sized ones towards the step
  // between columns.
  int minX = INT_MAX, minY = INT_MAX, step = INT_MAX;
  std::vector<int> xs;
  for (const auto& [name, f] : frames.items()) {
    minX = std::min(minX, f.value("x", 0));
    minY = std::min(minY, f.value("y", 0));
    if (IsTileSized(f, g)) xs.push_back(f.value("x", 0));
  }
  if (xs.empty()) throw std::runtime_error("the sheet has no frame of the tile size");
  // One margin serves both axes, so the smaller of the two offsets is taken; CellOf rejects frames
  // that don't fit it.
  g.margin = std::min(minX, minY);
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i)
    if (xs[i] > xs[i - 1]) step = std::min(step, xs[i] - xs[i - 1]);
  // The smallest gap between two different columns is the cell pitch: tiles 8 wide at x 1, 10 and
  // 19 give step 9 and spacing 1. With a single column there is nothing to measure and the spacing
  // is 0.
  g.spacing = step == INT_MAX ? 0 : step - tw;
  if (g.spacing < 0) throw std::runtime_error("tile frames overlap: the sheet is not a tile grid");
  // The last cell has no spacing after it, so one spacing is added before dividing. An image 37
  // wide with margin 1, spacing 1 and tiles of 8 gives (37 - 2 + 1) / 9 = 4 columns.
  g.columns = std::max(1, (imageWidth - 2 * g.margin + g.spacing) / (tw + g.spacing));
  g.rows = std::max(1, (imageHeight - 2 * g.margin + g.spacing) / (th + g.spacing));
  return g;
}

// The cell a frame sits in (a smaller frame at its cell's top-left corner).
int CellOf(const std::string& name, const Json& f, const SheetGrid& g) {
  // With margin 1, pitch 9 and 4 columns, a frame at (10, 19) is in column 1 of row 2, cell 9.
  // Rows past the bottom are not refused here; PlanTiles compares the cell with the number of
  // cells.
  const int px = f.value("x", 0) - g.margin, py = f.value("y", 0) - g.margin;
  const int pitchX = g.tileWidth + g.spacing, pitchY = g.tileHeight + g.spacing;
  if (px < 0 || py < 0 || px % pitchX != 0 || py % pitchY != 0 || px / pitchX >= g.columns)
    throw std::runtime_error("frame \"" + name + "\" at (" + std::to_string(f.value("x", 0)) +
                             ", " + std::to_string(f.value("y", 0)) +
                             ") is not at a cell of the tile grid");
  return (py / pitchY) * g.columns + px / pitchX;
}

}  // namespace

TilePlan PlanTiles(const Json& sheet, const std::string& sheetName, int imageWidth, int imageHeight,
                   int tileWidth, int tileHeight) {
  if (!sheet.contains("frames") || !sheet["frames"].is_object())
    throw std::runtime_error("the sheet has no \"frames\"");
  const Json& frames = sheet["frames"];
  TilePlan plan;
  plan.grid = FindGrid(frames, imageWidth, imageHeight, tileWidth, tileHeight);
  const SheetGrid& g = plan.grid;
  plan.cells.resize(static_cast<size_t>(g.columns * g.rows));

  // Holds frames of every size, so a small frame can't share a cell with a tile either.
  std::map<int, std::string> frameInCell;
  std::map<std::string, int> cellOfTileFrame;
  for (const auto& [name, f] : frames.items()) {
    const int cell = CellOf(name, f, g);
    auto [it, fresh] = frameInCell.emplace(cell, name);
    if (!fresh)
      throw std::runtime_error("frames \"" + it->second + "\" and \"" + name +
                               "\" share a cell of the tile grid");
    if (static_cast<size_t>(cell) >= plan.cells.size())
      throw std::runtime_error("frame \"" + name + "\" lies outside the image");
    if (!IsTileSized(f, g)) continue;
    cellOfTileFrame[name] = cell;
    plan.cells[static_cast<size_t>(cell)] = PlannedTile{name, sheetName + "/" + name, {}, 0};
  }

  // Clips of tile frames: the first frame's cell becomes the animated tile, named after the clip;
  // the other frames' cells keep only their sprites, for the editor's animation to show.
  std::map<std::string, std::string> clipOfFrame;
  if (sheet.contains("animations") && sheet["animations"].is_object()) {
    for (const auto& [clip, body] : sheet["animations"].items()) {
      const Json& list = body.at("frames");
      if (!list.is_array() || list.empty()) continue;
      size_t tileFrames = 0;
      // A frame listed twice counts twice, so clips that repeat a frame still match the list's
      // size below.
      for (const auto& f : list) tileFrames += cellOfTileFrame.count(f.get<std::string>());
      // Clips made up only of smaller frames have no place in the tile set.
      if (tileFrames == 0) continue;
      if (tileFrames != list.size())
        throw std::runtime_error("clip \"" + clip +
                                 "\" mixes tile frames with frames of another size");
      PlannedTile tile;
      tile.name = clip;
      tile.fps = body.value("fps", 0.0f);
      // A missing fps reads as 0 and is refused here as well.
      if (!(tile.fps > 0)) throw std::runtime_error("clip \"" + clip + "\" has no frame rate");
      for (const auto& f : list) {
        const std::string frame = f.get<std::string>();
        tile.animation.push_back(sheetName + "/" + frame);
        // The same frame may come back within one clip, but two clips would compete for its cell.
        auto [it, fresh] = clipOfFrame.emplace(frame, clip);
        if (!fresh && it->second != clip)
          throw std::runtime_error("frame \"" + frame + "\" is in the clips \"" + it->second +
                                   "\" and \"" + clip + "\"");
        // Clears the first frame's name too; the assignment after the loop fills that cell again,
        // so it has to come last.
        plan.cells[static_cast<size_t>(cellOfTileFrame[frame])].name.clear();
      }
      tile.sprite = tile.animation.front();
      plan.cells[static_cast<size_t>(cellOfTileFrame[list.front().get<std::string>()])] = tile;
    }
  }
  return plan;
}

}  // namespace fptileset
