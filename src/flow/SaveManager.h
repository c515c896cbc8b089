#pragma once
// The progress holder of a scene: the save file's values while the scene runs. Other behaviours
// change its fields and then call SaveData::SaveGame with it.
#include <cstdint>
#include <optional>

#include "engine/core/Behaviour.h"
#include "flow/GameData.h"
#include "flow/SaveData.h"

namespace engine {
struct Services;
}

namespace game {

class SaveManager : public engine::Behaviour {
  FP_KIND(SaveManager)
 public:
  int32_t levelNo = 0;
  int32_t score = 0;
  int32_t highScore = 0;
  // The record read at start-up (none when the file was missing).
  std::optional<GameData> data;

  void Fields(engine::FieldVisitor& v) override {
    v("levelNo", levelNo);
    v("score", score);
    v("highScore", highScore);
  }
  void Start() override;
};

}  // namespace game
