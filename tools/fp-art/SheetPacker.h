#pragma once
// Places a sheet's frames on one image, left to right in source order: in rows of varying height,
// or in a uniform grid of cells (a frame smaller than its cell sits at the cell's top-left). Each
// frame is surrounded by a one-pixel copy of its own edge, so that drawing it scaled never picks up
// a neighbour's colour or a transparent seam between tiles. A grid thus has a margin of 1 and a
// spacing of 2 pixels.
#include <string>
#include <vector>

#include "FrameBuilder.h"

namespace fpart {

struct PlacedFrame {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // inside the sheet image, top-left origin
  float pivotX = 0.5f, pivotY = 0.5f;
};

struct PackedSheet {
  Image image;
  std::vector<PlacedFrame> frames;
};

struct FrameToPack {
  std::string name;
  Image pixels;
  float pivotX = 0.5f, pivotY = 0.5f;
};

// Throws std::runtime_error when a frame is larger than the grid's cell.
PackedSheet PackSheet(const std::vector<FrameToPack>& frames, const SheetSettings& settings);

}  // namespace fpart
