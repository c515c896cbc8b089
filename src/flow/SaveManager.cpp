#include "flow/SaveManager.h"

#include "engine/core/Kinds.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/platform/Log.h"
#include "flow/SaveFile.h"

namespace game {

void SaveData::SaveGame(const SaveManager& save) {
  SaveGame(save.services(), GameData{save.levelNo, save.highScore, save.score});
}

void SaveData::SaveGame(const engine::Services& s, const GameData& data) {
  if (!s.platform || !s.log) return;
  const std::string path = SavePath(s.platform->DataDir());
  if (const auto refused = s.platform->Files().Replace(path, EncodeSave(data)))
    s.log->Write("Could not save progress to " + path + ": " + refused->why +
                 "; keeping it to try again");
}

std::optional<GameData> SaveData::LoadGame(const engine::Services& s) {
  if (!s.platform) return std::nullopt;
  const auto bytes = s.platform->Files().Read(SavePath(s.platform->DataDir()), kMaxSaveBytes);
  if (!bytes) return std::nullopt;
  return DecodeSave(*bytes);
}

bool SaveData::SaveExists(const engine::Services& s) {
  return s.platform && s.platform->Files().Exists(SavePath(s.platform->DataDir()));
}

void SaveManager::Start() {
  const engine::Services& s = services();
  if (!s.platform) return;
  if (SaveData::SaveExists(s)) {
    data = SaveData::LoadGame(s);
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
    if (s.log && SaveData::QuarantineUnreadable(s.platform->DataDir(), *s.log))
      SaveData::SaveGame(*this);
    return;
  }
  levelNo = 1;
  score = 0;
  highScore = 0;
  SaveData::SaveGame(*this);
}

}  // namespace game

FP_REGISTER_KIND(game::SaveManager)
