#pragma once
// Places a sheet's frames on one image: rows filled left to right in source order. Each frame is
// surrounded by a one-pixel copy of its own edge, so that drawing it scaled never picks up a
// neighbour's colour or a transparent seam between tiles.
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

PackedSheet PackSheet(const std::vector<FrameToPack>& frames, int maxWidth);

}  // namespace fpart
