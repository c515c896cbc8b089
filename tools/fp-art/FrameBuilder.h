#pragma once
// Turns frame sources into pixels: drawn grids are read as they are, derived frames are built
// from their base by their steps, and palette letters become RGBA colours.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ArtSource.h"

namespace fpart {

// A frame as palette letters, top row first; '.' is transparent.
struct LetterGrid {
  int w = 0, h = 0;
  std::vector<char> px;
  char At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
  char& At(int x, int y) { return px[static_cast<size_t>(y * w + x)]; }
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBBAA, top row first
};

class FrameBuilder {
 public:
  explicit FrameBuilder(const ArtBook& book);

  // The letters of a frame, building it (and what it derives from) on first use.
  const LetterGrid& Letters(const std::string& frame);
  // The frame in colour, through its own palette.
  Image Colours(const std::string& frame);

 private:
  const FrameSource& Source(const std::string& frame, const SourcePlace& usedAt) const;
  LetterGrid Build(const FrameSource& f);
  void Apply(const FrameSource& f, const FrameOp& op, LetterGrid& g);
  void StampText(const FrameOp& op, LetterGrid& g);

  const ArtBook& book_;
  std::map<std::string, const FrameSource*> byName_;
  std::map<std::string, LetterGrid> built_;
  std::vector<std::string> building_;  // to report a frame that derives from itself
};

}  // namespace fpart
