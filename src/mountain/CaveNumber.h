#pragma once
// The floor-number sign on a floor object: shows the floor's name as two digits through four
// sprite masks (children 0 to 3: tens, units, tens, units), and sets whether the top floor's
// trigger is on.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class CaveNumber : public engine::Behaviour {
  FP_KIND(CaveNumber)
 public:
  using MaskRef = engine::Ref<engine::render::SpriteMask>;

  // The enabled state given to the box collider of the parent's third-from-last child.
  bool forceEnable = false;
  std::vector<engine::SpriteRef> numbers;                     // entry d is the digit d
  std::vector<MaskRef> firstMask = std::vector<MaskRef>(2);   // tens: children 0 and 2
  std::vector<MaskRef> secondMask = std::vector<MaskRef>(2);  // units: children 1 and 3

  void Fields(engine::FieldVisitor& v) override {
    v("forceEnable", forceEnable);
    v("numbers", numbers);
    v("firstMask", firstMask);
    v("secondMask", secondMask);
  }

  void Start() override;

  // The two digits a floor name shows: "7" gives 0 and 7, "12" gives 1 and 2, "105" gives 1 and 0.
  // False when the name is not a number.
  static bool Digits(const std::string& name, int& tens, int& units);

 private:
  void ShowDigit(const std::vector<MaskRef>& masks, int digit);
};

}  // namespace game
