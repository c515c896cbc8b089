// On every shipped level, a hole broken in a floor that a monster walks is mended: the monster
// fetches an ice block from the side of the play field it turns to, and the block fills the
// hole. A block takes the family of the ground it is made on, so a side it is made on must be of
// a family (a belt of plain steel tiles there makes a block that vanishes at the hole, and its
// monster fetches another for good). A hammer blow turns a monster for good, so each level is
// played with its monsters walking as placed and walking the other way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "creatures/MonsterController.h"
#include "engine/tiles/TileMap.h"
#include "levels/ShippedLevel.h"
#include "mountain/BrickCreator.h"

namespace leveltest {
namespace {

// Long enough for a monster to walk the floor to the hole, run to the side and follow its block.
constexpr int kFrames = 4800;
// The brick band's columns, and the row a floor stands on (floor 1 on row -9).
constexpr int kBandFirst = -12, kBandLast = 11;
int RowOf(int floor) {
  return 6 * floor - 15;
}

struct Case {
  const char* level;
  bool turned;  // every monster starts the other way
};
void PrintTo(const Case& c, std::ostream* os) {
  *os << "level " << c.level << (c.turned ? ", turned" : ", as placed");
}

class HolesAreMended : public ::testing::TestWithParam<Case> {};

TEST_P(HolesAreMended, EveryFloorWithAMonsterGetsItsHoleFilled) {
  const Case c = GetParam();
  ShippedLevel g(c.level);
  auto& bricks = g.Get<engine::tiles::TileMap>("Grid/BrickMap");
  // The climber waits on the first floor, out of the birds' and icicles' way.
  for (const char* bird : {"RouteBirdLow", "RouteBirdMiddle", "RouteBirdHigh", "RouteBirdTop"})
    if (engine::Object* o = g.world().FindByPath(bird)) o->SetActive(false);
  auto& icicles = g.Get<game::BrickCreator>("Grid/BrickMap");

  // One brick broken in the middle of a run of bricks on each floor that has a monster.
  std::vector<engine::Int3> holes;
  for (engine::Object* o : g.world().objects()) {
    auto* monster = o->Get<game::MonsterController>();
    if (monster && c.turned) monster->moveLeft = !monster->moveLeft;
    if (!monster || o->name().ends_with("b")) continue;
    const int floor = std::stoi(o->name().substr(std::string("MonsterFloor").size()));
    const int row = RowOf(floor);
    for (int x = kBandFirst + 1; x < kBandLast; ++x) {
      const auto has = [&](int cx) { return bricks.HasTile(engine::Int3{cx, row, 0}); };
      if (has(x - 1) && has(x) && has(x + 1)) {
        holes.push_back(engine::Int3{x, row, 0});
        bricks.SetTile(holes.back(), nullptr);
        break;
      }
    }
  }
  ASSERT_FALSE(holes.empty()) << "no monster with bricks on its floor";

  auto& beltLeft = g.Get<engine::tiles::TileMap>("Grid/ConveyorLeftBrick");
  auto& beltRight = g.Get<engine::tiles::TileMap>("Grid/ConveyorRightBrick");
  // A block that slid on a belt fills the belt's own map instead.
  const auto filled = [&](const engine::Int3& hole) {
    return bricks.HasTile(hole) || beltLeft.HasTile(hole) || beltRight.HasTile(hole);
  };
  const auto allFilled = [&] {
    for (const engine::Int3& hole : holes)
      if (!filled(hole)) return false;
    return true;
  };
  for (int frame = 0; frame < kFrames && !allFilled(); ++frame) {
    icicles.isCreated = true;
    g.Frame();
    ASSERT_EQ(g.Scene(), c.level) << "the level ended at frame " << frame;
  }
  for (const engine::Int3& hole : holes)
    EXPECT_TRUE(filled(hole)) << "the hole at column " << hole.x << " of floor "
                              << (hole.y + 15) / 6 << " was never mended";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const char* level : {"2", "3", "4", "5", "6", "7", "8"})
    for (bool turned : {false, true}) cases.push_back({level, turned});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, HolesAreMended, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string("Level") + i.param.level +
                                  (i.param.turned ? "Turned" : "AsPlaced");
                         });

}  // namespace
}  // namespace leveltest
