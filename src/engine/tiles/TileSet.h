#pragma once
// The tiles a level's maps are painted with. A map cell holds only a tile id; the set tells what
// that id is called (the game tells bricks, steel and conveyors apart by substrings of the name),
// which sprite draws it, and how an animated tile cycles through its frames.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::tiles {

using TileId = std::uint32_t;

struct TileAnimation {
  std::vector<std::string> frames;  // sprite references, "<sheet>/<frame>", in playing order
  float speed = 0;                  // frames per second
  friend bool operator==(const TileAnimation&, const TileAnimation&) = default;
};

struct Tile {
  TileId id = 0;
  std::string name;    // e.g. "GrassBrick"; empty for tiles that only serve as animation frames
  std::string sprite;  // "<sheet>/<frame>"; empty when the tile has none
  std::optional<TileAnimation> animation;

  // The sprite to draw `seconds` after the animation started: the still sprite, or the current
  // frame of a looping animation.
  const std::string& SpriteAt(double seconds) const;
  friend bool operator==(const Tile&, const Tile&) = default;
};

class TileSet {
 public:
  // Appends a tile; ids are dense and count up from 0 in the order tiles are added.
  TileId Add(std::string name, std::string sprite, std::optional<TileAnimation> animation = {});
  // Changes a tile's name, sprite or animation (the id stays).
  void Replace(Tile tile);

  std::size_t Count() const { return tiles_.size(); }
  const std::vector<Tile>& Tiles() const { return tiles_; }
  // Null when no tile has that id / that name. Names should be unique; with duplicates the tile
  // with the lowest id wins.
  const Tile* Find(TileId id) const;
  const Tile* FindByName(std::string_view name) const;
  // The tile with this id; throws std::out_of_range when there is none.
  const Tile& Get(TileId id) const;

  friend bool operator==(const TileSet& a, const TileSet& b) { return a.tiles_ == b.tiles_; }

 private:
  void IndexNames();

  std::vector<Tile> tiles_;
  std::map<std::string, TileId, std::less<>> byName_;
};

}  // namespace engine::tiles
