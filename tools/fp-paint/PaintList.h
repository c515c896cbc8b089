#pragma once
// A list of painting steps for a level's tile maps, one a line:
//
//   paint <layer> <row> <from x> <to x> <tile name>   set the tile in cells from..to of the row
//   clear <layer> <row> <from x> <to x>               empty those cells
//
// Rows and columns are the grid's cells (y up). Blank lines and lines starting with # are skipped.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace fppaint {

struct PaintStep {
  bool clear = false;
  std::string layer;
  int32_t row = 0, fromX = 0, toX = 0;
  std::string tile;  // empty for a clear
  int line = 0;      // in the list, from 1
};

// Throws std::runtime_error "<source>:<line>: <problem>".
std::vector<PaintStep> ReadPaintList(std::istream& in, const std::string& source);

}  // namespace fppaint
