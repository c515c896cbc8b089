// The floor-number signs: the two digits each floor's name shows, and the top floor's trigger.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "mountain/CaveNumber.h"
#include "presentation/HeadlessLevel.h"

namespace leveltest {
namespace {

using engine::physics::BoxCollider;
using engine::render::SpriteMask;

// Opens the Signs scene, whose floors are named 9, 10 and 105, and checks what the signs have done
// after one frame. Fields and collider states are set before that frame because the signs act on
// them during it.
class CaveNumberTest : public HeadlessLevel {
 protected:
  CaveNumberTest() : HeadlessLevel("mountain") {}
  void SetUp() override {
    HeadlessLevel::SetUp();
    Open("Signs");
  }
  std::string Mask(const std::string& floor, const char* child) {
    return Get<SpriteMask>("Caves/" + floor + "/" + child).sprite.path;
  }
  // All three signs get the same value, so a difference between their triggers comes from their
  // place among the children of Caves.
  void SetForceEnable(bool on) {
    for (const char* f : {"9", "10", "105"})
      Get<game::CaveNumber>(std::string("Caves/") + f).forceEnable = on;
  }
};

TEST_F(CaveNumberTest, ShowsTwoDigitsOfTheFloorName) {
  Frames(1);
  struct Case {
    const char* floor;
    const char* tens;
    const char* units;
  };
  // The digits come from the front of the name: 105 shows 1 and 0, not 0 and 5. A single digit
  // gets a leading zero, so 9 shows 0 and 9.
  for (const Case& c : {Case{"9", "digits/d0", "digits/d9"}, Case{"10", "digits/d1", "digits/d0"},
                        Case{"105", "digits/d1", "digits/d0"}}) {
    SCOPED_TRACE(c.floor);
    EXPECT_EQ(Mask(c.floor, "Tens"), c.tens);
    EXPECT_EQ(Mask(c.floor, "TensShade"), c.tens);
    EXPECT_EQ(Mask(c.floor, "Units"), c.units);
    EXPECT_EQ(Mask(c.floor, "UnitsShade"), c.units);
  }
  auto& sign = Get<game::CaveNumber>("Caves/10");
  ASSERT_EQ(sign.firstMask.size(), 2u);
  // Addresses are compared, so the list must hold this very component, not one with an equal
  // sprite.
  EXPECT_EQ(sign.firstMask[1].get(), &Get<SpriteMask>("Caves/10/TensShade"));
  EXPECT_EQ(sign.secondMask[0].get(), &Get<SpriteMask>("Caves/10/Units"));
}

TEST_F(CaveNumberTest, SwitchesOffTheThirdFromLastChildsTriggerOnly) {
  SetForceEnable(false);
  Frames(1);
  EXPECT_FALSE(Get<BoxCollider>("Caves/105").enabled());
  EXPECT_TRUE(Get<BoxCollider>("Caves/9").enabled());
  EXPECT_TRUE(Get<BoxCollider>("Caves/10").enabled());
}

TEST_F(CaveNumberTest, SwitchesOnTheThirdFromLastChildsTrigger) {
  SetForceEnable(true);
  // Switched off first, so that finding it on proves the sign did it.
  Get<BoxCollider>("Caves/105").SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(Get<BoxCollider>("Caves/105").enabled());
}

}  // namespace
}  // namespace leveltest
