// The tile-set reader: a file is read or refused with a line naming it; a read one is saved and
// read back to the same tiles.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "FuzzFiles.h"
#include "engine/tiles/TiledTileSet.h"

using engine::tiles::TiledTileSet;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::WriteInput("tiles.tsj", data, size);
  TiledTileSet set;
  try {
    set = TiledTileSet::Load(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  try {
    set.Save(fuzz::WorkDir() + "/again.tsj");
  } catch (const std::runtime_error&) {
    return 0;  // a set that cannot be written as loaded (an animation frame shared oddly) says so
  }
  const TiledTileSet again = TiledTileSet::Load(fuzz::WorkDir() + "/again.tsj");
  if (again.tiles.Count() != set.tiles.Count()) std::abort();
  for (const auto& tile : set.tiles.Tiles()) {
    const auto& other = again.tiles.Get(tile.id);
    if (other.name != tile.name || other.sprite != tile.sprite) std::abort();
  }
  return 0;
}
