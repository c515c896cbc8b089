#include "engine/render/Enlarge.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine::render {

std::vector<Coverage> CoverAxis(int imageSize, int placeOffset, int placeSize, int outputSize) {
  std::vector<Coverage> out(static_cast<size_t>(std::max(outputSize, 0)));
  if (imageSize <= 0 || placeSize < imageSize) return out;
  // In units of 1/placeSize of an image pixel, output pixel i covers [i n, (i + 1) n) of the
  // image's n pixels: never more than one edge between two of them.
  const int64_t n = imageSize, m = placeSize;
  for (int i = 0; i < outputSize; ++i) {
    const int64_t local = i - placeOffset;
    if (local < 0 || local >= m) continue;
    const int64_t start = local * n, end = start + n;
    Coverage& c = out[static_cast<size_t>(i)];
    c.first = static_cast<int>(start / m);
    const int64_t edge = (c.first + 1) * m;
    if (end <= edge) continue;
    const int64_t share = ((end - edge) * 256 + n / 2) / n;
    if (share >= 256) {
      ++c.first;
    } else {
      c.next = static_cast<int>(share);
    }
  }
  return out;
}

void Enlarger::Place(int imageW, int imageH, int x, int y, int w, int h, int outputW, int outputH) {
  if (imageW == imageW_ && imageH == imageH_ && x == x_ && y == y_ && w == w_ && h == h_ &&
      outputW == outputW_ && outputH == outputH_)
    return;
  imageW_ = imageW;
  imageH_ = imageH;
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  outputW_ = outputW;
  outputH_ = outputH;
  columns_.clear();
  for (const Coverage& c : CoverAxis(imageW, x, w, outputW)) {
    if (c.first < 0) continue;
    if (!columns_.empty() && columns_.back().c == c && c.next == 0)
      ++columns_.back().length;
    else
      columns_.push_back({c, 1});
  }
  rows_ = CoverAxis(imageH, y, h, outputH);
  from_ = std::clamp(x, 0, outputW);
  to_ = std::clamp(x + w, from_, outputW);
  mixed_.assign(static_cast<size_t>(imageW), 0);
  across_.assign(static_cast<size_t>(to_ - from_ + kRunStore), 0);
}

void Enlarger::Across(const uint32_t* line, uint32_t* to, uint32_t keep) const {
  for (const Run& run : columns_) {
    const uint32_t p = line[run.c.first] & keep;
    if (run.c.next != 0) {
      *to++ = Mix(p, line[run.c.first + 1] & keep, static_cast<uint32_t>(run.c.next));
      continue;
    }
    // A run is a few pixels long: eight are written at once (the buffer has room past its end)
    // and the next run writes over what lies past this one.
    if (run.length <= kRunStore) {
      for (int k = 0; k < kRunStore; ++k) to[k] = p;
      to += run.length;
    } else {
      to = std::fill_n(to, run.length, p);
    }
  }
}

void Enlarger::Draw(const uint32_t* image, const EnlargeTarget& to, const uint32_t* bars,
                    uint32_t keep) {
  auto row = [&](int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(to.pixels) +
                                       static_cast<ptrdiff_t>(y) * to.pitch);
  };
  const int w = outputW_;
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  const auto imageRow = [&](int y) {
    return image + static_cast<size_t>(y) * static_cast<size_t>(imageW_);
  };
  for (int y = 0; y < outputH_; ++y) {
    uint32_t* line = row(y);
    const Coverage r = rows_[static_cast<size_t>(y)];
    if (r.first < 0) {
      std::fill_n(line, w, y < y_ ? bars[0] : bars[imageH_ - 1]);
      continue;
    }
    // Most rows lie wholly inside one image row, as the row above did.
    if (y > 0 && r.next == 0 && rows_[static_cast<size_t>(y) - 1] == r) {
      std::memcpy(line, row(y - 1), rowBytes);
      continue;
    }
    const auto share = static_cast<uint32_t>(r.next);
    const uint32_t bar =
        (share == 0 ? bars[r.first] : Mix(bars[r.first], bars[r.first + 1], share)) & keep;
    std::fill_n(line, from_, bar);
    std::fill(line + to_, line + w, bar);
    const uint32_t* source = imageRow(r.first);
    // A row an edge crosses: the two image rows mixed first, then enlarged across as one.
    if (share != 0) {
      const uint32_t* below = imageRow(r.first + 1);
      for (int x = 0; x < imageW_; ++x)
        mixed_[static_cast<size_t>(x)] =
            source[x] == below[x] ? source[x] : Mix(source[x], below[x], share);
      source = mixed_.data();
    }
    Across(source, across_.data(), keep);
    std::copy(across_.begin(), across_.begin() + (to_ - from_), line + from_);
  }
}

}  // namespace engine::render
