#pragma once
// The entry menu: starts the game at the saved level, asks and records the advertising-consent
// answer, opens the privacy-policy page, quits, and starts the test level.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class EntryManager : public engine::Behaviour {
  FP_KIND(EntryManager)
 public:
  // The consent panel, hidden until the player opens it.
  engine::ObjectHandle gdprPanel;
  // The button that quits; hidden where the app cannot quit by itself (a page in a browser).
  engine::ObjectHandle exitButton;
  // The button beside it, and where that one stands when it is alone in the row.
  engine::ObjectHandle besideExit;
  engine::Vec2 besideExitAlone;

  void Fields(engine::FieldVisitor& v) override {
    v("gdprPanel", gdprPanel);
    v("exitButton", exitButton);
    v("besideExit", besideExit);
    v("besideExitAlone", besideExitAlone);
  }
  void Load() override;
  void Start() override;
  bool Call(const std::string& op) override;

  // Operations bound to the menu's buttons.
  void Play();
  void OpenGDPR();
  void YesGDPR();
  void NoGDPR();
  // Escape on the consent question: it closes unanswered, the stored answer as it was.
  void CloseGDPR();
  void OpenPolicy();
  void Exit();
  void TestLevel();

 private:
  void ShowPanel(bool shown);
};

}  // namespace game
