#pragma once
// The tiles a paint line may name, as a table for docs/making-levels.md: each named tile of the
// tile set with its family, its animation and the layer it is painted on. Made from the tile set
// itself (fp-paint --tiles), so the list in the docs cannot fall behind the tiles.
#include <string>

namespace engine::tiles {
class TileSet;
}

namespace fppaint {

// A Markdown table, one row per named tile in id order.
std::string TileNamesTable(const engine::tiles::TileSet& tiles);

}  // namespace fppaint
