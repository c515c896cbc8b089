// The map reader, over the shipped tile set: a map is read or refused with a line naming it; a
// read one is saved and read back to the same cells.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "FuzzFiles.h"
#include "engine/tiles/TiledMap.h"

using engine::tiles::TiledMap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool copied = [] {
    std::filesystem::copy_file(fuzz::Assets() + "/tiles/tiles.tsj", fuzz::WorkDir() + "/tiles.tsj",
                               std::filesystem::copy_options::overwrite_existing);
    return true;
  }();
  (void)copied;
  const std::string path = fuzz::WriteInput("map.tmj", data, size);
  TiledMap map;
  try {
    map = TiledMap::Load(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string again = fuzz::WorkDir() + "/again.tmj";
  map.Save(again);
  const TiledMap reread = TiledMap::Load(again);
  if (reread.LayerNames() != map.LayerNames()) std::abort();
  for (const std::string& name : map.LayerNames()) {
    if (!(reread.Layer(name) == map.Layer(name))) std::abort();
  }
  return 0;
}
