// Breaking bricks from below (one per airborne spell) and the carry of conveyors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"
#include "engine/tiles/TileSet.h"
#include "player/ClimberFixture.h"

namespace playertest {
namespace {

using engine::Int3;
using engine::Vec2;
using engine::Vec3;

int CopiesOf(engine::World& w, const std::string& templateName) {
  int n = 0;
  for (engine::Object* o : w.objects())
    if (!o->destroyed() && o->sourceTemplate() == templateName) ++n;
  return n;
}

// Jumps and waits for the landing.
void JumpAndLand(ClimberFixture& f) {
  f.input.SetKeyDown(engine::input::Key::Space);
  ASSERT_GT(f.FramesUntil([&] { return !f.player().grounded; }, 20), 0);
  ASSERT_GT(f.FramesUntil([&] { return f.player().grounded; }, 200), 0);
  f.Frame();
}

TEST(BrickBreaking, AJumpBreaksOnlyTheFirstBrickItsHeadMeets) {
  ClimberFixture f;
  // A row of bricks a little over the climber's head; standing across two columns, the head
  // meets two bricks at once.
  f.Paint("BrickMap", -3, 3, 1, "GrassBrick");
  f.climber().SetPosition(Vec3{0.08f, 0.04f, 0});
  f.Settle();
  auto& bricks = f.Map("BrickMap");

  JumpAndLand(f);
  const bool left = !bricks.HasTile(Int3{0, 1, 0});
  const bool right = !bricks.HasTile(Int3{1, 1, 0});
  EXPECT_NE(left, right) << "exactly one of the two bricks overhead breaks";
  for (int x : {-3, -2, -1, 2, 3}) EXPECT_TRUE(bricks.HasTile(Int3{x, 1, 0})) << x;
  EXPECT_EQ(f.player().brickCount, 1);
  EXPECT_EQ(f.store.GetInt("BrickCount"), 1);
  EXPECT_EQ(game::CanvasManager::score, 10);
  // The grass brick is named in both of the brick templates: one copy of each, at the cell's
  // centre.
  EXPECT_EQ(CopiesOf(f.world(), "BrickPieceGrassBrick"), 1);
  EXPECT_EQ(CopiesOf(f.world(), "BrickBurstGrassBrickDirtBrick"), 1);
  EXPECT_EQ(CopiesOf(f.world(), "ConveyorPieceConveyorBrick"), 0);
  const Int3 broken{left ? 0 : 1, 1, 0};
  for (engine::Object* o : f.world().objects()) {
    if (o->sourceTemplate() == "BrickPieceGrassBrick") {
      EXPECT_EQ(o->Position(), bricks.GetCellCenterWorld(broken));
    }
  }

  // The next spell breaks the other one.
  JumpAndLand(f);
  EXPECT_FALSE(bricks.HasTile(Int3{0, 1, 0}));
  EXPECT_FALSE(bricks.HasTile(Int3{1, 1, 0}));
  EXPECT_EQ(f.player().brickCount, 2);
  EXPECT_EQ(f.store.GetInt("BrickCount"), 2);
  EXPECT_EQ(game::CanvasManager::score, 20);
}

// Contacts handed to the climber directly, as a physics step would, while it is in the air.
struct ContactFixture : ClimberFixture {
  ContactFixture() {
    Paint("BrickMap", -3, 3, 2, "GrassBrick");
    Paint("ConveyorLeftBrick", 5, 6, 2, "ConveyorBrick");
    Paint("ConveyorLeftBrick", 7, 7, 2, "DirtBrick");
    Settle();
    player().grounded = false;
  }
  // A contact point just under the cell (x, y).
  Vec2 Under(int x, int y) {
    const Vec3 c = Map("BrickMap").GetCellCenterWorld(Int3{x, y, 0});
    return Vec2{c.x, c.y - 0.05f};
  }
  void Touch(const std::string& body, std::vector<Vec2> points) {
    engine::Collision c;
    c.other = &Named(body);
    c.points = std::move(points);
    player().OnCollisionStay(c);
  }
};

TEST(BrickBreaking, ContactsOverEmptyOrSteelCellsRecordNothingAndBlockNothing) {
  ContactFixture f;
  f.Paint("SteelMap", 10, 10, 2, "Steel");
  f.Touch("BrickMap", {f.Under(10, 2), f.Under(20, 2)});
  f.Touch("SteelMap", {f.Under(10, 2)});
  EXPECT_TRUE(f.player().tilePoses.empty());
  EXPECT_EQ(f.player().brickCount, 0);
  // A brick met later in the same spell still breaks.
  f.Touch("BrickMap", {f.Under(1, 2)});
  EXPECT_FALSE(f.Map("BrickMap").HasTile(Int3{1, 2, 0}));
  EXPECT_EQ(f.player().brickCount, 1);
}

TEST(BrickBreaking, OneSpellOneBrickUnlessTheFirstCellIsFilledAgain) {
  ContactFixture f;
  auto& bricks = f.Map("BrickMap");
  f.Touch("BrickMap", {f.Under(0, 2), f.Under(1, 2)});
  EXPECT_FALSE(bricks.HasTile(Int3{0, 2, 0}));
  EXPECT_TRUE(bricks.HasTile(Int3{1, 2, 0}));
  ASSERT_EQ(f.player().tilePoses.size(), 2u);
  f.Touch("BrickMap", {f.Under(-2, 2)});
  f.Touch("BrickMap", {f.Under(1, 2)});
  EXPECT_EQ(f.player().brickCount, 1);
  EXPECT_TRUE(bricks.HasTile(Int3{-2, 2, 0}));

  // An ice block refills the first cell while the climber is still up: the next contact with the
  // brick map breaks it again, wherever that contact lies.
  f.Paint("BrickMap", 0, 0, 2, "DirtBrick");
  f.Touch("BrickMap", {f.Under(20, 2)});
  EXPECT_FALSE(bricks.HasTile(Int3{0, 2, 0}));
  EXPECT_EQ(f.player().brickCount, 2);
  // Dirt is named only in the burst template.
  EXPECT_EQ(CopiesOf(f.world(), "BrickPieceGrassBrick"), 1);
  EXPECT_EQ(CopiesOf(f.world(), "BrickBurstGrassBrickDirtBrick"), 2);

  // A grounded frame empties the list; contacts while standing break nothing.
  f.Frame();
  ASSERT_TRUE(f.player().grounded);
  EXPECT_TRUE(f.player().tilePoses.empty());
  f.Touch("BrickMap", {f.Under(1, 2)});
  EXPECT_TRUE(bricks.HasTile(Int3{1, 2, 0}));
}

TEST(BrickBreaking, ABrickFirstTouchedOnAConveyorBlocksTheBrickMapForTheSpell) {
  ContactFixture f;
  f.Touch("ConveyorLeftBrick", {f.Under(5, 2)});
  EXPECT_FALSE(f.Map("ConveyorLeftBrick").HasTile(Int3{5, 2, 0}));
  EXPECT_EQ(CopiesOf(f.world(), "ConveyorPieceConveyorBrick"), 1);
  EXPECT_EQ(CopiesOf(f.world(), "BrickPieceGrassBrick"), 0);
  f.Touch("BrickMap", {f.Under(1, 2)});
  EXPECT_TRUE(f.Map("BrickMap").HasTile(Int3{1, 2, 0}));
  EXPECT_EQ(f.player().brickCount, 1);
  EXPECT_EQ(game::CanvasManager::score, 10);
}

TEST(BrickBreaking, ATileNoTemplateNamesIsStillRemovedCountedAndScored) {
  ContactFixture f;
  f.Touch("ConveyorLeftBrick", {f.Under(7, 2)});
  EXPECT_FALSE(f.Map("ConveyorLeftBrick").HasTile(Int3{7, 2, 0}));
  EXPECT_EQ(CopiesOf(f.world(), "ConveyorPieceConveyorBrick"), 0);
  EXPECT_EQ(f.player().brickCount, 1);
  EXPECT_EQ(f.store.GetInt("BrickCount"), 1);
  EXPECT_EQ(game::CanvasManager::score, 10);
}

TEST(Conveyors, StandingSetsTheCarryUnlessDyingAndLeavingAnyConveyorStopsIt) {
  struct Case {
    const char* body;
    bool grounded;
    bool damaged;
    float carry;
  };
  const Case cases[] = {
      {"ConveyorLeftBrick", true, false, -0.5f},  {"ConveyorRightBrick", true, false, 0.5f},
      {"ConveyorLeftSteel", true, false, -0.5f},  {"ConveyorRightSteel", true, false, 0.5f},
      {"ConveyorLeftSteel", true, true, 0},       {"ConveyorRightBrick", true, true, 0},
      {"ConveyorLeftSteel", false, false, 0.25f},  // airborne: the carry is left as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ContactFixture f;
    game::Player& p = f.player();
    p.conveyorValue = 0.25f;
    p.grounded = c.grounded;
    p.isDamaged = c.damaged;
    f.Touch(c.body, {f.Under(30, 2)});
    EXPECT_EQ(p.conveyorValue, c.carry);
    EXPECT_EQ(p.brickCount, 0);
  }
  ContactFixture f;
  game::Player& p = f.player();
  p.grounded = true;
  f.Touch("ConveyorLeftSteel", {f.Under(30, 2)});
  // Leaving the other conveyor resets the carry at once, though this one is still touched.
  p.OnCollisionExit(f.Named("ConveyorRightBrick"));
  EXPECT_EQ(p.conveyorValue, 0);
  f.Touch("ConveyorLeftSteel", {f.Under(30, 2)});
  EXPECT_EQ(p.conveyorValue, -0.5f);
  p.OnCollisionExit(f.Named("SteelMap"));
  EXPECT_EQ(p.conveyorValue, -0.5f) << "leaving plain steel keeps the carry";
}

}  // namespace
}  // namespace playertest
