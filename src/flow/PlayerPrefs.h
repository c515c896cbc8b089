#pragma once
// What the game remembers of its player beside the progress: the moves the hints have seen done
// (each hint shows until its move is done once) and the reduced-motion switch. One small JSON
// file, <dataDir>/prefs.json, replaced whole like the save file; the key-value store is no place
// for it, since every level start empties that. No state of its own: every call reads or writes
// the file.
#include <optional>
#include <set>
#include <string>

namespace engine {
struct Services;
}  // namespace engine

namespace game {

struct PlayerPrefs {
  std::set<std::string> learned;      // the hints' topics whose move the player has made
  std::optional<bool> reducedMotion;  // the player's switch; none: as the system asks

  static std::string Path(const std::string& dataDir) { return dataDir + "/prefs.json"; }

  // The file's record; a missing or unreadable file, or no data directory, reads as empty.
  static PlayerPrefs Load(const engine::Services& services);
  // Replaces the file; a failed write is logged and the game goes on (the hint shows again).
  static void Save(const engine::Services& services, const PlayerPrefs& prefs);

  // Whether the shake and the like stay still: the switch, or else the system's wish.
  bool ReducedMotion(const engine::Services& services) const;
};

}  // namespace game
