#include "engine/render/SpriteLibrary.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace engine::render {

namespace {

// Splits "<sheet>/<name>" at its first slash.
bool SplitReference(const std::string& reference, std::string& sheet, std::string& name) {
  const auto slash = reference.find('/');
  // Both parts must be non-empty: "/Carrot", "items/" and "Carrot" are refused, while "a/b/c"
  // splits into "a" and "b/c".
  if (slash == std::string::npos || slash == 0 || slash + 1 == reference.size()) return false;
  sheet = reference.substr(0, slash);
  name = reference.substr(slash + 1);
  return true;
}

std::runtime_error BadReference(const std::string& what, const std::string& reference,
                                const std::string& why) {
  return std::runtime_error(what + " '" + reference + "': " + why);
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string assetsRoot) : root_(std::move(assetsRoot)) {}

const SpriteSheet* SpriteLibrary::FindSheet(const std::string& name) const {
  auto it = sheets_.find(name);
  if (it != sheets_.end()) return it->second.get();
  const auto path = std::filesystem::path(root_) / "sprites" / (name + ".json");
  std::unique_ptr<SpriteSheet> sheet;
  // Whatever is there is read as the sheet, which refuses what is not a file.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) sheet = SpriteSheet::Load(name, path.string());
  return sheets_.emplace(name, std::move(sheet)).first->second.get();
}

const SpriteSheet& SpriteLibrary::Sheet(const std::string& name) const {
  const auto* sheet = FindSheet(name);
  if (!sheet) {
    throw std::runtime_error(
        "sprite sheet '" + name + "' not found (looked for " +
        (std::filesystem::path(root_) / "sprites" / (name + ".json")).string() + ")");
  }
  return *sheet;
}

const SpriteSheet& SpriteLibrary::Add(std::unique_ptr<SpriteSheet> sheet) {
  const std::string name = sheet->Name();
  // The name may already map to null from an earlier lookup that found no file; such an entry is
  // filled in, and only a real sheet counts as a duplicate.
  auto [it, added] = sheets_.emplace(name, nullptr);
  if (!added && it->second) throw std::runtime_error("sprite sheet '" + name + "' already exists");
  it->second = std::move(sheet);
  // Nulls cached for references into this sheet would otherwise keep hiding it.
  frames_.clear();
  clips_.clear();
  return *it->second;
}

const SpriteFrame* SpriteLibrary::FindFrame(const std::string& reference) const {
  if (auto known = frames_.find(reference); known != frames_.end()) return known->second;
  std::string sheet, frame;
  const SpriteFrame* found = nullptr;
  if (SplitReference(reference, sheet, frame)) {
    const auto* s = FindSheet(sheet);
    found = s ? s->FindFrame(frame) : nullptr;
  }
  // A null answer is cached as well, so a reference that names nothing is not split and searched
  // again until Add clears the caches.
  frames_.emplace(reference, found);
  return found;
}

const AnimationClip* SpriteLibrary::FindClip(const std::string& reference) const {
  if (auto known = clips_.find(reference); known != clips_.end()) return known->second;
  std::string sheet, clip;
  const AnimationClip* found = nullptr;
  if (SplitReference(reference, sheet, clip)) {
    const auto* s = FindSheet(sheet);
    found = s ? s->FindClip(clip) : nullptr;
  }
  clips_.emplace(reference, found);
  return found;
}

const SpriteFrame& SpriteLibrary::Frame(const std::string& reference) const {
  std::string sheet, frame;
  if (!SplitReference(reference, sheet, frame)) {
    throw BadReference("sprite", reference, "expected \"<sheet>/<frame>\"");
  }
  const auto* s = FindSheet(sheet);
  if (!s) throw BadReference("sprite", reference, "there is no sprite sheet '" + sheet + "'");
  const auto* f = s->FindFrame(frame);
  if (!f) throw BadReference("sprite", reference, "sheet '" + sheet + "' has no such frame");
  return *f;
}

const AnimationClip& SpriteLibrary::Clip(const std::string& reference) const {
  std::string sheet, clip;
  if (!SplitReference(reference, sheet, clip)) {
    throw BadReference("animation clip", reference, "expected \"<sheet>/<clip>\"");
  }
  const auto* s = FindSheet(sheet);
  if (!s) {
    throw BadReference("animation clip", reference, "there is no sprite sheet '" + sheet + "'");
  }
  const auto* c = s->FindClip(clip);
  if (!c) throw BadReference("animation clip", reference, "sheet '" + sheet + "' has no such clip");
  return *c;
}

}  // namespace engine::render
