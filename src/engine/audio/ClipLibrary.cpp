/*
 * Hands out clip ids by position in clips_, with byPath_ leading from a path back to its id; clips
 * are not removed, so an id stays valid.
 */
#include "engine/audio/ClipLibrary.h"

namespace engine::audio {

ClipId ClipLibrary::Find(const std::string& assetPath) const {
  auto it = byPath_.find(assetPath);
  return it == byPath_.end() ? kNoClip : it->second;
}

ClipId ClipLibrary::Add(const std::string& assetPath, double seconds) {
  // A known path keeps the length it was first added with.
  if (ClipId known = Find(assetPath)) return known;
  clips_.push_back({assetPath, seconds});
  ClipId id = static_cast<ClipId>(clips_.size());
  byPath_[assetPath] = id;
  return id;
}

const std::string& ClipLibrary::Path(ClipId clip) const {
  static const std::string kNone;
  return Has(clip) ? clips_[clip - 1].path : kNone;
}

double ClipLibrary::Duration(ClipId clip) const {
  return Has(clip) ? clips_[clip - 1].seconds : 0;
}

}  // namespace engine::audio
