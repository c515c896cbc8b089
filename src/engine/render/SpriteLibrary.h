#pragma once
// All sprite sheets of the game, read on first use from <assetsRoot>/sprites/<sheet>.json.
// Scene files name sprites "<sheet>/<frame>" and clips "<sheet>/<clip>"; this resolves both.
// Frames and clips handed out stay valid for the library's lifetime.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/SpriteSheet.h"

namespace engine::render {

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::string assetsRoot);

  const std::string& AssetsRoot() const { return root_; }

  // Throws std::runtime_error when the sheet does not exist or cannot be read.
  const SpriteSheet& Sheet(const std::string& name) const;
  // nullptr when the sheet has no file; a file that exists but is malformed still throws.
  const SpriteSheet* FindSheet(const std::string& name) const;
  // Adds a sheet made in code; throws if a sheet of that name is already known.
  const SpriteSheet& Add(std::unique_ptr<SpriteSheet> sheet);

  // Throw std::runtime_error naming the reference when it cannot be resolved.
  const SpriteFrame& Frame(const std::string& reference) const;
  const AnimationClip& Clip(const std::string& reference) const;
  // nullptr when the reference names nothing (malformed sheet files still throw).
  const SpriteFrame* FindFrame(const std::string& reference) const;
  const AnimationClip* FindClip(const std::string& reference) const;

  // Size of a frame in world units at scale 1 (width / pixelsPerUnit, height / pixelsPerUnit).
  Vec2 FrameSize(const std::string& reference) const { return Frame(reference).SizeInUnits(); }

 private:
  std::string root_;
  // Sheets are loaded lazily; a null entry remembers a sheet that has no file.
  mutable std::map<std::string, std::unique_ptr<SpriteSheet>> sheets_;
  // FindFrame's answers by whole reference (null for none): every drawn sprite and tile asks
  // every frame. Forgotten when a sheet is added.
  mutable std::unordered_map<std::string, const SpriteFrame*> frames_;
  // FindClip's the same way: every animator asks every frame.
  mutable std::unordered_map<std::string, const AnimationClip*> clips_;
};

}  // namespace engine::render
