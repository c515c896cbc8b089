#pragma once
// Reading and writing the save file <dataDir>/save.rag. No state of its own: every call opens,
// reads or writes and closes the file.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include "flow/GameData.h"

namespace engine {
class Log;
struct Services;
}  // namespace engine

namespace game {

class SaveManager;

// A real save is under two hundred bytes; anything far larger is not one and is not read whole.
inline constexpr size_t kMaxSaveBytes = 64 * 1024;

class SaveData {
 public:
  SaveData() = delete;

  // The forms the behaviours call: from a progress holder, and from the run's services. A record
  // the disk refuses is kept by the platform (engine::DataFiles) and read back in the file's
  // place for the rest of the run, with one line to log; the app writes it once it can.
  static void SaveGame(const SaveManager& save);
  static void SaveGame(const engine::Services& services, const GameData& data);
  static std::optional<GameData> LoadGame(const engine::Services& services);
  static bool SaveExists(const engine::Services& services);

  static std::string SavePath(const std::string& dataDir) { return dataDir + "/save.rag"; }
  static bool SaveExists(const std::string& dataDir);

  // Replaces the save file with data. The old file stays whole until the new one is complete on
  // disk; a failed write leaves it as it was and writes one line to log, which names why. Gives
  // whether the record was written (the behaviours' form above ignores it; commands report it).
  static bool SaveGame(const std::string& dataDir, const GameData& data, engine::Log& log);

  // The record in the save file, or none when the file is missing or cannot be read as one.
  static std::optional<GameData> LoadGame(const std::string& dataDir);

  // When a save file exists but gives no record, moves it aside to
  // save.rag.unreadable-<UTC time YYYYMMDDTHHMMSSZ> (with -1, -2, ... appended while that name is
  // taken), writes one line to log and returns the new path; the game then starts afresh while
  // the old bytes are kept. Nothing is ever deleted or overwritten. Gives none, touching nothing,
  // when the file is missing or readable, and none (with one log line) when it cannot be moved.
  static std::optional<std::string> QuarantineUnreadable(const std::string& dataDir,
                                                         engine::Log& log);
  // The same at a given time, so the name can be checked.
  static std::optional<std::string> QuarantineUnreadable(const std::string& dataDir,
                                                         engine::Log& log, std::time_t now);
};

}  // namespace game
