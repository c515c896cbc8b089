/*
 * Keeps tiles in a vector indexed by id, beside a name index that stores ids rather than pointers,
 * so it survives the vector's growth. Pointers and references from Find, FindByName and Get do
 * point into that vector, so an Add() may invalidate them.
 */
#include "engine/tiles/TileSet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::tiles {

const std::string& Tile::SpriteAt(double seconds) const {
  // Written as a negated comparison so that a NaN speed also gives the still sprite.
  if (!animation || animation->frames.empty() || !(animation->speed > 0)) return sprite;
  if (!std::isfinite(seconds)) return animation->frames.front();
  const double frame = std::floor(seconds * static_cast<double>(animation->speed));
  const auto n = static_cast<double>(animation->frames.size());
  // With 4 frames at speed 2, time -0.5 gives frame -1, and -1 - (-1 * 4) = 3, the last frame.
  const double wrapped = frame - std::floor(frame / n) * n;  // also for times before the start
  return animation
      ->frames[std::min(static_cast<std::size_t>(wrapped), animation->frames.size() - 1)];
}

TileId TileSet::Add(std::string name, std::string sprite, std::optional<TileAnimation> animation) {
  const auto id = static_cast<TileId>(tiles_.size());
  // The name must be indexed before the next line moves it away.
  if (!name.empty()) byName_.emplace(name, id);  // keeps an earlier tile of the same name
  tiles_.push_back({id, std::move(name), std::move(sprite), std::move(animation)});
  return id;
}

void TileSet::Replace(Tile tile) {
  if (tile.id >= tiles_.size()) {
    throw std::out_of_range("tile set has no tile " + std::to_string(tile.id));
  }
  const bool renamed = tiles_[tile.id].name != tile.name;
  tiles_[tile.id] = std::move(tile);
  // A full rebuild in id order lets a later tile with the old name become findable, and keeps the
  // lowest id winning for the new one.
  if (renamed) IndexNames();
}

const Tile* TileSet::Find(TileId id) const {
  return id < tiles_.size() ? &tiles_[id] : nullptr;
}

const Tile* TileSet::FindByName(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &tiles_[it->second];
}

const Tile& TileSet::Get(TileId id) const {
  if (const Tile* t = Find(id)) return *t;
  throw std::out_of_range("tile set has no tile " + std::to_string(id));
}

void TileSet::IndexNames() {
  byName_.clear();
  for (const Tile& t : tiles_) {
    if (!t.name.empty()) byName_.emplace(t.name, t.id);
  }
}

}  // namespace engine::tiles
