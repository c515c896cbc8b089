#include "engine/render/GameAssetCatalog.h"

#include <filesystem>
#include <stdexcept>

#include "engine/render/SpriteLibrary.h"
#include "engine/tiles/TileSet.h"
#include "engine/tiles/TiledTileSet.h"

namespace engine::render {

namespace {

constexpr const char* kTileSetFile = "tiles/tiles.tsj";

}  // namespace

GameAssetCatalog::GameAssetCatalog(const SpriteLibrary& sprites) : sprites_(sprites) {}

GameAssetCatalog::~GameAssetCatalog() = default;

std::string GameAssetCatalog::Check(const AssetRef& ref) const {
  if (!ref) return "";
  try {
    switch (ref.kind) {
      case AssetKind::Sprite:
        sprites_.Frame(ref.path);
        return "";
      case AssetKind::AnimationClip:
        sprites_.Clip(ref.path);
        return "";
      case AssetKind::AudioClip: {
        const auto file = std::filesystem::path(sprites_.AssetsRoot()) / ref.path;
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return "";
        if (std::filesystem::exists(file, ec))
          return "sound file '" + ref.path + "' (" + file.string() + ") is not a regular file";
        return "no sound file '" + ref.path + "' (looked for " + file.string() + ")";
      }
      case AssetKind::Tile:
        return CheckTile(ref.path);
    }
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

std::string GameAssetCatalog::CheckTile(const std::string& name) const {
  if (!tilesRead_) {
    // Set before loading, so a failed load is not tried again and later tiles report the same
    // fault.
    tilesRead_ = true;
    const auto file = std::filesystem::path(sprites_.AssetsRoot()) / kTileSetFile;
    try {
      tiles_ = std::make_shared<tiles::TileSet>(tiles::TiledTileSet::Load(file.string()).tiles);
    } catch (const std::exception& e) {
      tilesFault_ = e.what();
    }
  }
  // A null set here means the load threw, now or on an earlier call.
  if (!tiles_) return "tile '" + name + "': " + tilesFault_;
  if (tiles_->FindByName(name)) return "";
  return "the tile set " + std::string(kTileSetFile) + " has no tile '" + name + "'";
}

}  // namespace engine::render
