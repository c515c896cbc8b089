#pragma once
// The pause panel's reduced-motion switch: pressed, it turns the shake of the picture and the
// drift of the scenery off or on for this level and every later run (the player's settings file,
// PlayerPrefs), and shows which.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/ui/Widgets.h"

namespace game {

class Feedback;

class MotionSwitch : public engine::Behaviour {
  FP_KIND(MotionSwitch)
 public:
  // The switch's pictures with motion on and off, and pressed.
  engine::SpriteRef onSprite, onSpritePressed, offSprite, offSpritePressed;
  engine::Ref<engine::ui::Button> button;  // on this object; its child 0 shows the picture
  engine::Ref<Feedback> feedback;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  bool Call(const std::string& op) override;

  void Toggle();

 private:
  void ShowSwitch();
};

}  // namespace game
