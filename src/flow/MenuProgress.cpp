#include "flow/MenuProgress.h"

#include <optional>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/ui/Widgets.h"
#include "flow/SaveData.h"

FP_REGISTER_KIND(game::MenuProgress)

namespace game {

std::string MenuProgress::Line(int levelNo, int total) {
  std::string line = "PLAY: MOUNTAIN " + std::to_string(levelNo);
  if (total > 0) line += "    BEST TOTAL " + std::to_string(total);
  return line;
}

void MenuProgress::Start() {
  auto* label = object().Get<engine::ui::TextLabel>();
  if (!label) return;
  const engine::Services& s = services();
  const std::optional<GameData> record = SaveData::LoadGame(s);
  int levelNo = record && record->levelNo > 0 ? record->levelNo : 1;
  // Past the last mountain PLAY begins a new round at the first, as the menu's PLAY does.
  if (s.scenes && !s.scenes->SceneExists(std::to_string(levelNo))) levelNo = 1;
  label->text = Line(levelNo, record ? record->highScore : 0);
}

}  // namespace game
