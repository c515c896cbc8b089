#include "mountain/CaveNumber.h"

#include <charconv>

#include "engine/core/Kinds.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

FP_REGISTER_KIND(game::CaveNumber)

namespace game {

namespace {

engine::render::SpriteMask* MaskOf(engine::Object* o) {
  return o ? o->Get<engine::render::SpriteMask>() : nullptr;
}

}  // namespace

bool CaveNumber::Digits(const std::string& name, int& tens, int& units) {
  int n = 0;
  const char* first = name.data();
  const char* last = first + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || n < 0) return false;
  if (n < 10) {
    tens = 0;
    units = n;
  } else {
    // A name of three or more digits shows its first two.
    tens = name[0] - '0';
    units = name[1] - '0';
  }
  return true;
}

void CaveNumber::ShowDigit(const std::vector<MaskRef>& masks, int digit) {
  if (digit < 0 || static_cast<size_t>(digit) >= numbers.size()) return;
  for (const MaskRef& m : masks)
    if (m) m->sprite = numbers[static_cast<size_t>(digit)];
}

void CaveNumber::Start() {
  engine::Object& o = object();
  firstMask.assign(2, MaskRef());
  secondMask.assign(2, MaskRef());
  firstMask[0] = MaskOf(o.Child(0));
  firstMask[1] = MaskOf(o.Child(2));
  secondMask[0] = MaskOf(o.Child(1));
  secondMask[1] = MaskOf(o.Child(3));

  int tens = 0, units = 0;
  if (Digits(o.name(), tens, units)) {
    ShowDigit(firstMask, tens);
    ShowDigit(secondMask, units);
  }

  // Under the builder the parent's children are the floors followed by the two bonus walls, so
  // this is the top floor, and its collider is the floor's trigger.
  engine::Object* parent = o.parent();
  if (!parent || parent->ChildCount() < 3) return;
  engine::Object* top = parent->Child(parent->ChildCount() - 3);
  if (auto* collider = top->Get<engine::physics::BoxCollider>()) collider->SetEnabled(forceEnable);
}

}  // namespace game
