#include "flow/SaveManager.h"

#include "engine/core/Kinds.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/platform/Log.h"

namespace game {

namespace {

const std::string& DataDirOf(const engine::Services& s) {
  static const std::string kNone;
  return s.platform ? s.platform->DataDir() : kNone;
}

}  // namespace

void SaveData::SaveGame(const SaveManager& save) {
  const engine::Services& s = save.services();
  if (!s.platform || !s.log) return;
  SaveData::SaveGame(DataDirOf(s), GameData{save.levelNo, save.highScore, save.score}, *s.log);
}

std::optional<GameData> SaveData::LoadGame(const engine::Services& services) {
  if (!services.platform) return std::nullopt;
  return SaveData::LoadGame(DataDirOf(services));
}

void SaveManager::Start() {
  const engine::Services& s = services();
  const std::string& dir = DataDirOf(s);
  if (!s.platform) return;
  if (SaveData::SaveExists(dir)) {
    data = SaveData::LoadGame(dir);
    if (data) {
      levelNo = data->levelNo;
      score = data->score;
      highScore = data->highScore;
      return;
    }
    // A save file that cannot be read is kept aside, never lost, and the game starts afresh.
    // If it cannot be moved, it is not written over either (the move has logged why).
    levelNo = 1;
    score = 0;
    highScore = 0;
    if (s.log && SaveData::QuarantineUnreadable(dir, *s.log)) SaveData::SaveGame(*this);
    return;
  }
  levelNo = 1;
  score = 0;
  highScore = 0;
  SaveData::SaveGame(*this);
}

}  // namespace game

FP_REGISTER_KIND(game::SaveManager)
