#pragma once
// The assets a scene file may name, checked when the scene loads: sprites and clips in the sprite
// sheets, sounds as files under the assets folder, tiles by name in the game's tile set.
#include <memory>
#include <string>

#include "engine/core/AssetCatalog.h"

namespace engine::tiles {
class TileSet;
}

namespace engine::render {

class SpriteLibrary;

class GameAssetCatalog : public AssetCatalog {
 public:
  // Files are looked for under the library's assets folder.
  explicit GameAssetCatalog(const SpriteLibrary& sprites);
  ~GameAssetCatalog() override;

  std::string Check(const AssetRef& ref) const override;

 private:
  std::string CheckTile(const std::string& name) const;

  const SpriteLibrary& sprites_;
  // The tile set, read on the first tile asked about; a set that cannot be read is remembered
  // with its fault so every tile names it.
  mutable std::shared_ptr<const tiles::TileSet> tiles_;
  mutable std::string tilesFault_;
  mutable bool tilesRead_ = false;
};

}  // namespace engine::render
