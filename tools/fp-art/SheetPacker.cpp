/*
 * Lays frames out in rows and then copies their pixels into an image just large enough to hold
 * them. The first loop fixes the positions and the used size; only then can the image be allocated
 * and the second loop, which matches frames to places by index, fill it.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <stdexcept>

namespace fpart {
namespace {

constexpr int kBorder = 1;  // extruded edge around each frame

}  // namespace

PackedSheet PackSheet(const std::vector<FrameToPack>& frames, const SheetSettings& settings) {
  PackedSheet sheet;
  const bool grid = settings.cellW > 0 && settings.cellH > 0;
  const int maxWidth = settings.maxWidth;
  int x = 0, y = 0, rowH = 0, usedW = 0;
  for (const auto& f : frames) {
    if (grid && (f.pixels.w > settings.cellW || f.pixels.h > settings.cellH))
      throw std::runtime_error("frame '" + f.name + "' is larger than the sheet's grid cell");
    const int cellW = (grid ? settings.cellW : f.pixels.w) + 2 * kBorder;
    const int cellH = (grid ? settings.cellH : f.pixels.h) + 2 * kBorder;
    // x > 0 lets a frame wider than maxWidth take a row of its own, widening the image, with no
    // empty row before it.
    if (x > 0 && x + cellW > maxWidth) {
      y += rowH;
      x = 0;
      rowH = 0;
    }
    sheet.frames.push_back(
        {f.name, x + kBorder, y + kBorder, f.pixels.w, f.pixels.h, f.pivotX, f.pivotY});
    x += cellW;
    rowH = std::max(rowH, cellH);
    usedW = std::max(usedW, x);
  }
  Image& img = sheet.image;
  // An empty frame list still gives a transparent image of 1 by 1.
  img.w = std::max(usedW, 1);
  img.h = std::max(y + rowH, 1);
  img.px.assign(static_cast<size_t>(img.w * img.h), 0u);
  for (size_t i = 0; i < frames.size(); ++i) {
    const Image& src = frames[i].pixels;
    const PlacedFrame& at = sheet.frames[i];
    for (int dy = -kBorder; dy < src.h + kBorder; ++dy) {
      for (int dx = -kBorder; dx < src.w + kBorder; ++dx) {
        // At dx = -1 the clamp reads column 0, so the border, corners included, repeats the
        // nearest edge pixel.
        int sx = std::clamp(dx, 0, src.w - 1), sy = std::clamp(dy, 0, src.h - 1);
        img.px[static_cast<size_t>((at.y + dy) * img.w + at.x + dx)] =
            src.px[static_cast<size_t>(sy * src.w + sx)];
      }
    }
  }
  return sheet;
}

}  // namespace fpart
