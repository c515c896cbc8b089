#pragma once
// The bonus-stage countdown and its three digit sprites. It counts down only while the climber is
// in the bonus stage and the level is not yet won; the climber ends the level when it runs out.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class Timer : public engine::Behaviour {
  FP_KIND(Timer)
 public:
  // The countdown: 39.9 when a level starts, counted down in the bonus stage, held at 0 at the end.
  static float timer;

  static constexpr float kFull = 39.9f;
  // Units per second of game time: the full count lasts 79.8 s.
  static constexpr float kRate = 0.5f;

  // The digit places: 0 tens, 1 units, 2 tenths.
  std::vector<engine::Ref<engine::render::SpriteRenderer>> renderers;
  // Entry d shows the digit d.
  std::vector<engine::SpriteRef> numbers;

  void Fields(engine::FieldVisitor& v) override {
    v("renderers", renderers);
    v("numbers", numbers);
  }

  void Start() override;
  void Update() override;

  // The value as plain decimal text, shortest form, never with an exponent ("12.5", "20", "9.75").
  static std::string DecimalText(float value);

 private:
  void Show(float value);
  void ShowDigit(size_t place, char digit);
};

}  // namespace game
