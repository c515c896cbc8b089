#include "flow/SaveData.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "flow/SaveFile.h"

namespace game {

bool SaveData::SaveExists(const std::string& dataDir) {
  return engine::PathExists(SavePath(dataDir));
}

bool SaveData::SaveGame(const std::string& dataDir, const GameData& data, engine::Log& log) {
  const std::string path = SavePath(dataDir);
  // The call reports failure as text, so an empty result means the file was written.
  const std::string failure = engine::WriteFileAtomically(path, EncodeSave(data));
  if (failure.empty()) return true;
  log.Write("Could not save progress to " + path + ": " + failure);
  return false;
}

std::optional<GameData> SaveData::LoadGame(const std::string& dataDir) {
  const auto bytes = engine::ReadWholeFile(SavePath(dataDir), kMaxSaveBytes);
  if (!bytes) return std::nullopt;
  return DecodeSave(*bytes);
}

std::optional<std::string> SaveData::QuarantineUnreadable(const std::string& dataDir,
                                                          engine::Log& log) {
  return QuarantineUnreadable(dataDir, log, std::time(nullptr));
}

std::optional<std::string> SaveData::QuarantineUnreadable(const std::string& dataDir,
                                                          engine::Log& log, std::time_t now) {
  const std::string path = SavePath(dataDir);
  // LoadGame gives none for a missing file too, so existence is tested first to tell "no save yet"
  // from "a save that can't be read".
  if (!SaveExists(dataDir) || LoadGame(dataDir)) return std::nullopt;

  std::string error;
  const auto target =
      engine::MoveAside(path, path + ".unreadable-" + engine::UtcStamp(now), &error);
  if (target) {
    log.Write("Save file " + path + " could not be read; moved it to " + *target);
    return target;
  }
  log.Write("Save file " + path + " could not be read and could not be moved aside: " + error);
  return std::nullopt;
}

}  // namespace game
