#include "flow/SaveData.h"

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "flow/SaveFile.h"

namespace game {

namespace {

// A real save is under two hundred bytes; anything far larger is not one and is not read whole.
constexpr size_t kMaxSaveBytes = 64 * 1024;

// A name that can be tried at most this many times in one second is plenty.
constexpr int kMaxQuarantineSuffix = 1000;

std::string UtcStamp(std::time_t now) {
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

bool SaveData::SaveExists(const std::string& dataDir) {
  return engine::PathExists(SavePath(dataDir));
}

void SaveData::SaveGame(const std::string& dataDir, const GameData& data, engine::Log& log) {
  const std::string path = SavePath(dataDir);
  const std::string failure = engine::WriteFileAtomically(path, EncodeSave(data));
  if (!failure.empty()) log.Write("Could not save progress to " + path + ": " + failure);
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
  if (!SaveExists(dataDir) || LoadGame(dataDir)) return std::nullopt;

  const std::string base = path + ".unreadable-" + UtcStamp(now);
  std::string error =
      "every name up to " + base + "-" + std::to_string(kMaxQuarantineSuffix) + " is taken";
  for (int n = 0; n <= kMaxQuarantineSuffix; ++n) {
    const std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    const engine::RenameResult result = engine::RenameNoReplace(path, target, &error);
    if (result == engine::RenameResult::TargetExists) continue;
    if (result == engine::RenameResult::Done) {
      log.Write("Save file " + path + " could not be read; moved it to " + target);
      return target;
    }
    break;
  }
  log.Write("Save file " + path + " could not be read and could not be moved aside: " + error);
  return std::nullopt;
}

}  // namespace game
