#pragma once
// The world image enlarged by any factor with its pixels kept square and sharp. Each output pixel
// takes the share of the image's pixels that it covers: one pixel wholly inside an image pixel is
// that pixel's colour exactly, and only where an image pixel's edge crosses an output pixel does
// that one output pixel mix the two sides. That is the picture of the image's square pixels
// drawn at the output's resolution, as a whole-step enlargement many times larger shrunk
// smoothly to the output would give it; a whole factor gives the plain blocks.
#include <cstdint>
#include <vector>

namespace engine::render {

// One output pixel along an axis: the image pixel it starts in and the share, out of 256, of the
// next image pixel; `first` is -1 outside the image's place.
struct Coverage {
  int first = -1;
  int next = 0;
  friend bool operator==(const Coverage&, const Coverage&) = default;
};

// The coverage of each of `outputSize` pixels by an image of `imageSize` pixels drawn over
// `placeSize` pixels from `placeOffset` (which may start before the output or end past it). An
// enlargement only: `placeSize` is at least `imageSize`.
std::vector<Coverage> CoverAxis(int imageSize, int placeOffset, int placeSize, int outputSize);

// A 32-bit image (any channel order, 8 bits a channel) enlarged onto the rows of an output of the
// size it was placed on; the rest of each output row is filled with the bar's colour for the image
// row beside it (`bars`, one for each image row: the first above the image, the last below it).
// `keep` masks the bits each written pixel keeps.
struct EnlargeTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // bytes from one row to the next
};
class Enlarger {
 public:
  // Worked out again only when the sizes or the place change.
  void Place(int imageW, int imageH, int x, int y, int w, int h, int outputW, int outputH);
  void Draw(const uint32_t* image, const EnlargeTarget& to, const uint32_t* bars, uint32_t keep);

 private:
  // One line of the image (imageW_ pixels) enlarged across the output's columns of the image.
  void Across(const uint32_t* line, uint32_t* to, uint32_t keep) const;

  int imageW_ = 0, imageH_ = 0, x_ = 0, y_ = 0, w_ = 0, h_ = 0, outputW_ = 0, outputH_ = 0;
  std::vector<Coverage> rows_;
  // The image's columns across the output, as runs of output pixels of one coverage: a run of
  // pixels wholly inside each, then, where an edge crosses one, that single pixel.
  struct Run {
    Coverage c;
    int length = 0;
  };
  std::vector<Run> columns_;
  int from_ = 0, to_ = 0;        // the output columns the image covers
  std::vector<uint32_t> mixed_;  // two image rows mixed, for an output row an edge crosses
  static constexpr int kRunStore = 8;
  std::vector<uint32_t> across_;  // an image row enlarged across, with room for a run's store
};

// a and b mixed, `share` of 256 of b, every 8-bit channel rounded.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t share) {
  const uint32_t keep = 256 - share;
  const uint32_t even =
      (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * share + 0x800080u) >> 8) & 0xff00ffu;
  const uint32_t odd =
      (((a >> 8) & 0xff00ffu) * keep + ((b >> 8) & 0xff00ffu) * share + 0x800080u) & 0xff00ff00u;
  return even | odd;
}

}  // namespace engine::render
