#pragma once
// A tile set as the map editor stores it: a .tsj file that cuts one sprite-sheet image into a
// grid of tiles. A tile's name is its custom string property "name"; its sprite is the custom
// string property "sprite" when it has one, otherwise "<sheet>/<name>" with the sheet named after
// the image file (so sheet frames named like the tiles need no property). Animated tiles use the
// editor's own tile animations: frames are tiles of the set, with durations in milliseconds.
#include <cstdint>
#include <string>

#include "engine/tiles/TileSet.h"

namespace engine::tiles {

// The grid an image is cut into; ids count along rows from the image's top-left tile.
struct TileSheet {
  std::string image;  // relative to the .tsj file, e.g. "../sprites/tiles.png"
  int imageWidth = 0, imageHeight = 0;
  int tileWidth = 8, tileHeight = 8;
  int columns = 1;
  int margin = 0, spacing = 0;

  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;  // from the image's top-left corner
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
  };
  // Where tile `id` lies in the image.
  PixelRect RectOf(TileId id) const;
  // The sprite sheet the image belongs to: its file name without directory and extension.
  std::string SheetName() const;
};

class TiledTileSet {
 public:
  // Throws std::runtime_error naming the file and the fault.
  static TiledTileSet Load(const std::string& path);
  // Writes every tile of `tiles` (ids 0 to Count() - 1). Fields and tile properties this game does
  // not use are kept as they were loaded. Throws std::runtime_error when an animation frame is not
  // the sprite of any tile of the set, or when the file cannot be written.
  void Save(const std::string& path) const;

  // The sprite a tile of this name gets when it has no "sprite" property.
  std::string DefaultSprite(const std::string& tileName) const;

  std::string name;  // the set's own name in the editor
  TileSheet sheet;
  TileSet tiles;

 private:
  std::string document_;  // the file as loaded, for the fields kept on saving
};

}  // namespace engine::tiles
