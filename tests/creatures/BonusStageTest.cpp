// The bonus stage's small behaviours: the bonus floors numbered on from the mountain, the side
// walls, the bonus items and the item name kept for the tally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creatures/BonusFixture.h"
#include "creatures/PickUps.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"

namespace bonustest {
namespace {

TEST(BonusFloorTransition, NamesTheBonusFloorsOnFromTheMountainsFloorCount) {
  BonusFixture f("BonusFloors");
  f.Frames(1);
  engine::Object* floors = f.world().Find("Floors");
  ASSERT_EQ(floors->ChildCount(), 3u);
  EXPECT_EQ(floors->Child(0)->name(), "9");
  EXPECT_EQ(floors->Child(1)->name(), "10");
  EXPECT_EQ(floors->Child(2)->name(), "11");
  // One without floors under it renames nothing.
  std::vector<std::string> names;
  for (engine::Object* o : f.world().objects()) names.push_back(o->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Builder", "Floors", "9", "10", "11", "NoFloors"}));
}

TEST(BonusBorder, RaisesTheWallsOnceTheBonusStageIsReachedAndLeavesThemUp) {
  BonusFixture f("BonusItems");
  engine::Object* wallL = f.world().Find("WallL");
  engine::Object* wallR = f.world().Find("WallR");
  f.Frames(10);
  EXPECT_FALSE(wallL->activeSelf());
  EXPECT_FALSE(wallR->activeSelf());
  game::Player::inBonusStage = true;
  f.Frames(1);
  EXPECT_TRUE(wallL->activeSelf());
  EXPECT_TRUE(wallR->activeSelf());
  game::Player::inBonusStage = false;
  f.Frames(5);
  EXPECT_TRUE(wallL->activeSelf());
  EXPECT_TRUE(wallR->activeSelf());
}

// The climber overlaps the items "Left" and "Right" from the start; a monster overlaps
// "Unreached".
TEST(PickUps, HiddenAndUntouchableBeforeTheBonusStageThenEachCountedOnce) {
  BonusFixture f("BonusItems");
  const engine::ObjectHandle left = f.world().Find("Left")->handle();
  const engine::ObjectHandle right = f.world().Find("Right")->handle();
  const engine::ObjectHandle unreached = f.world().Find("Unreached")->handle();

  f.Frames(30);
  EXPECT_TRUE(left && right && unreached);
  EXPECT_FALSE(left->Get<engine::render::SpriteRenderer>()->enabled);
  EXPECT_FALSE(left->Get<engine::physics::BoxCollider>()->enabled());
  EXPECT_EQ(game::CanvasManager::score, 0);
  EXPECT_FALSE(f.store.HasKey("PickUpCount"));
  EXPECT_FALSE(f.store.HasKey("PickUpValue"));
  // The item's picture is named for the tally from the start.
  EXPECT_EQ(f.store.GetString("PickUpName"), "eggplant");  // the last item set up

  game::CanvasManager::score = 40;
  game::Player::inBonusStage = true;
  f.Frames(30);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
  EXPECT_EQ(game::CanvasManager::score, 40 + 500 + 500);
  EXPECT_EQ(f.store.GetInt("PickUpCount"), 2);
  EXPECT_EQ(f.store.GetInt("PickUpValue"), 500);
  EXPECT_EQ(f.store.GetString("PickUpName"), "carrot");

  // Shown and touchable now, but only the climber collects.
  ASSERT_TRUE(unreached);
  EXPECT_TRUE(unreached->Get<engine::render::SpriteRenderer>()->enabled);
  EXPECT_TRUE(unreached->Get<engine::physics::BoxCollider>()->enabled());
}

TEST(PickUpName, KeepsTheItemsNameWhileTheItemIsThere) {
  BonusFixture f("ItemName");
  f.Frames(1);
  // The object's name, not its picture's ("eggplant").
  EXPECT_EQ(f.store.GetString("PickUpName"), "Eggplant");
  engine::Object* item = f.world().Find("Eggplant");
  f.world().Destroy(*item);
  f.Frames(1);
  f.store.SetString("PickUpName", "carrot");
  f.Frames(3);
  EXPECT_EQ(f.store.GetString("PickUpName"), "carrot");
}

}  // namespace
}  // namespace bonustest
