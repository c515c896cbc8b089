#pragma once
// The clips a device has loaded: asset path and length by id, and the id of each path so a clip
// named by several scene fields is loaded once.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

class ClipLibrary {
 public:
  // kNoClip when the path has not been added.
  ClipId Find(const std::string& assetPath) const;
  ClipId Add(const std::string& assetPath, double seconds);
  bool Has(ClipId clip) const { return clip > 0 && clip <= static_cast<int>(clips_.size()); }
  const std::string& Path(ClipId clip) const;
  double Duration(ClipId clip) const;

 private:
  struct Clip {
    std::string path;
    double seconds = 0;
  };
  std::vector<Clip> clips_;  // clip id n is clips_[n - 1]
  std::map<std::string, ClipId> byPath_;
};

}  // namespace engine::audio
