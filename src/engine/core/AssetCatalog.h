#pragma once
// Answers whether an asset that a scene file names exists, so that a bad reference is reported
// when the scene loads rather than when it is first drawn or played.
#include <string>

#include "engine/core/Fields.h"

namespace engine {

class AssetCatalog {
 public:
  virtual ~AssetCatalog() = default;
  // Empty when `ref` names an existing asset; otherwise what is wrong with it.
  virtual std::string Check(const AssetRef& ref) const = 0;
};

}  // namespace engine
