#include "presentation/MotionSwitch.h"

#include "engine/core/KindList.h"
#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "flow/PlayerPrefs.h"
#include "presentation/Drift.h"
#include "presentation/Feedback.h"

FP_REGISTER_KIND(game::MotionSwitch)

namespace game {

void MotionSwitch::Fields(engine::FieldVisitor& v) {
  v("onSprite", onSprite);
  v("onSpritePressed", onSpritePressed);
  v("offSprite", offSprite);
  v("offSpritePressed", offSpritePressed);
}

void MotionSwitch::Start() {
  button = object().Get<engine::ui::Button>();
  feedback = world().FindOfKind<Feedback>();
  ShowSwitch();
}

bool MotionSwitch::Call(const std::string& op) {
  if (op != "Toggle") return false;
  Toggle();
  return true;
}

void MotionSwitch::Toggle() {
  PlayerPrefs prefs = PlayerPrefs::Load(services());
  prefs.reducedMotion = !prefs.ReducedMotion(services());
  PlayerPrefs::Save(services(), prefs);
  // The panel may never have been shown yet (its start step waits for that).
  if (!feedback) feedback = world().FindOfKind<Feedback>();
  if (feedback) feedback->reducedMotion = *prefs.reducedMotion;
  for (Drift* drift : engine::KindList<Drift>::Of(world())) drift->still = *prefs.reducedMotion;
  ShowSwitch();
}

void MotionSwitch::ShowSwitch() {
  const bool still = PlayerPrefs::Load(services()).ReducedMotion(services());
  if (!button) return;
  engine::Object* picture = object().Child(0);
  if (auto* image = picture ? picture->Get<engine::ui::Image>() : nullptr)
    image->sprite = still ? offSprite : onSprite;
  button->pressedSprite = still ? offSpritePressed : onSpritePressed;
}

}  // namespace game
