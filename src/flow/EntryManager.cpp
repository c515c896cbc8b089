#include "flow/EntryManager.h"

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Services.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "flow/SaveData.h"
#include "flow/TestLevel.h"

FP_REGISTER_KIND(game::EntryManager)

namespace game {

void EntryManager::Load() {
  // A level left from its pause panel comes back here with time stopped and sound paused.
  engine::Services& s = services();
  if (s.time) s.time->SetTimeScale(1);
  if (s.audio) engine::audio::AudioListener::SetPause(s, false);
}

void EntryManager::Start() {
  ShowPanel(false);
  const engine::Platform* platform = services().platform;
  if (!exitButton || !platform || platform->CanQuit()) return;
  exitButton->SetActive(false);
  if (besideExit)
    if (auto* rect = besideExit->Get<engine::ui::RectTransform>())
      rect->anchoredPosition = besideExitAlone;
}

bool EntryManager::Call(const std::string& op) {
  if (op == "Play")
    Play();
  else if (op == "OpenGDPR")
    OpenGDPR();
  else if (op == "YesGDPR")
    YesGDPR();
  else if (op == "NoGDPR")
    NoGDPR();
  else if (op == "CloseGDPR")
    CloseGDPR();
  else if (op == "OpenPolicy")
    OpenPolicy();
  else if (op == "Exit")
    Exit();
  else if (op == "TestLevel")
    TestLevel();
  else
    return false;
  return true;
}

void EntryManager::ShowPanel(bool shown) {
  if (gdprPanel) gdprPanel->SetActive(shown);
}

void EntryManager::Play() {
  // The scene's progress holder has written a record by now; should none be readable, the game
  // starts at the first level.
  engine::Services& s = services();
  std::optional<GameData> record = SaveData::LoadGame(s);
  int32_t levelNo = record ? record->levelNo : 1;
  if (s.scenes && !s.scenes->SceneExists(std::to_string(levelNo))) {
    // Every mountain is climbed (or the number is past them): a new round starts at the first,
    // the running total and score kept.
    levelNo = 1;
    if (record) {
      record->levelNo = levelNo;
      SaveData::SaveGame(s, *record);
    }
  }
  if (s.scenes) s.scenes->LoadScene(std::to_string(levelNo));
}

void EntryManager::OpenGDPR() {
  ShowPanel(true);
}

void EntryManager::YesGDPR() {
  if (services().store) services().store->SetInt("adNo", 0);
  ShowPanel(false);
}

void EntryManager::NoGDPR() {
  if (services().store) services().store->SetInt("adNo", 1);
  ShowPanel(false);
}

void EntryManager::CloseGDPR() {
  ShowPanel(false);
}

void EntryManager::OpenPolicy() {
  engine::Services& s = services();
  if (s.platform && s.settings) s.platform->OpenURL(s.settings->privacyPolicyUrl);
}

void EntryManager::Exit() {
  if (services().platform) services().platform->Quit();
}

void EntryManager::TestLevel() {
  if (services().scenes) services().scenes->LoadScene(kTestLevel);
}

}  // namespace game
