// The level scenes as the level tool left them, after their set-up steps: the floors the builder
// made with their numbers and passages, the bonus stage numbered on from them, the HUD's label and
// each level's bonus item.
#include <gtest/gtest.h>

#include <cmath>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

struct LevelCase {
  const char* scene;
  const char* bonusItem;
};

class LevelScenes : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelScenes, FloorsSignsPassagesAndTheBonusStageAreInPlace) {
  const LevelCase& c = GetParam();
  const Played p = Play("", 2, c.scene);
  ASSERT_EQ(p.status, 0) << p.log;
  const Json& d = p.dump;

  for (int floor = 1; floor <= 8; ++floor) {
    const std::string path = "Caves/" + std::to_string(floor);
    const Json* f = ObjectAt(d, path);
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ((*f)["tag"], "Cave");
    EXPECT_NEAR((*f)["position"][1].get<float>(), 0.48f * static_cast<float>(floor - 1) - 0.44f,
                1e-5f);
    // The sign shows the floor's number with two digits, on both of its mask pairs.
    const std::string units = "hud/S" + std::to_string(floor);
    EXPECT_EQ((*ObjectAt(d, path + "/Tens"))["components"]["SpriteMask"]["sprite"], "hud/S0");
    EXPECT_EQ((*ObjectAt(d, path + "/TensShade"))["components"]["SpriteMask"]["sprite"], "hud/S0");
    EXPECT_EQ((*ObjectAt(d, path + "/Units"))["components"]["SpriteMask"]["sprite"], units);
    EXPECT_EQ((*ObjectAt(d, path + "/UnitsShade"))["components"]["SpriteMask"]["sprite"], units);
    // The side passages, a mirror's wrap apart.
    const Json* left = ObjectAt(d, path + "/PassageLeft");
    const Json* right = ObjectAt(d, path + "/PassageRight");
    ASSERT_TRUE(left && right) << path;
    EXPECT_EQ((*left)["tag"], "PassageLeft");
    EXPECT_EQ((*right)["tag"], "PassageRight");
    EXPECT_NEAR((*right)["position"][0].get<float>() - (*left)["position"][0].get<float>(),
                2.55556f, 1e-4f);
  }
  // The top floor's trigger stays on, so standing on floor 8 counts.
  EXPECT_EQ((*ObjectAt(d, "Caves/8"))["components"]["BoxCollider"]["enabled"], true);

  // The bonus floors continue the numbering; the walls wait below, down.
  for (const char* name : {"9", "10", "11"})
    EXPECT_NE(ObjectAt(d, std::string("BonusStage/BonusFloors/") + name), nullptr) << name;
  EXPECT_EQ((*ObjectAt(d, "Caves/BonusWallL/Wall"))["active"], false);
  EXPECT_EQ((*ObjectAt(d, "Caves/BonusWallR/Wall"))["active"], false);

  // The camera's ceiling in the bonus stage keeps the summit in view.
  const float maxY = (*ObjectAt(d, "Main Camera"))["components"]["CameraMovement"]["maxY"];
  const float summit = (*ObjectAt(d, "BonusStage/Summit"))["position"][1];
  EXPECT_LT(std::fabs(summit - maxY), 0.9f);

  // The test level is the menu's PRACTICE, no mountain of the eight.
  EXPECT_EQ(
      (*ObjectAt(d, "Canvas/LevelText"))["components"]["TextLabel"]["text"],
      std::string(c.scene) == "31" ? std::string("PRACTICE") : std::string("MOUNTAIN ") + c.scene);
  EXPECT_EQ(d["store"]["PickUpName"], c.bonusItem);
  EXPECT_EQ(d["values"]["life"], 1);
  EXPECT_FLOAT_EQ(d["values"]["timer"].get<float>(), 39.9f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenes,
                         ::testing::Values(LevelCase{"1", "Carrot"}, LevelCase{"2", "Corn"},
                                           LevelCase{"3", "Melon"}, LevelCase{"4", "Mushroom"},
                                           LevelCase{"5", "Eggplant"}, LevelCase{"6", "Pepper"},
                                           LevelCase{"7", "Turnip"}, LevelCase{"8", "Banana"},
                                           LevelCase{"31", "Carrot"}),
                         [](const auto& info) { return std::string("Scene") + info.param.scene; });

}  // namespace
}  // namespace leveltest
