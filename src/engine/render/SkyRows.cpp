#include "engine/render/SkyRows.h"

#include <algorithm>

namespace engine::render {

int SkyBandCount(const DrawList& list) {
  return std::max(1, list.skyBands);
}

int SkyBandStart(const DrawList& list, int band, int rows) {
  return band * rows / SkyBandCount(list);
}

Color SkyRow(const DrawList& list, int row, int rows) {
  const int bands = SkyBandCount(list);
  if (bands == 1) return list.clear;
  int band = 0;
  while (band + 1 < bands && SkyBandStart(list, band + 1, rows) <= row) ++band;
  // The top band has the top colour, the bottom band the camera's own.
  const float t = static_cast<float>(band) / static_cast<float>(bands - 1);
  const Color& a = list.clearTop;
  const Color& z = list.clear;
  return {a.r + (z.r - a.r) * t, a.g + (z.g - a.g) * t, a.b + (z.b - a.b) * t, 1};
}

}  // namespace engine::render
