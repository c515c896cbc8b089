// Level 3 played headless with the game's own binary: it runs on its own, and with recorded
// input a monster mends a hole broken in its path and a route bird is knocked down by the hammer.
// Frame numbers are those of the recording (see the comments at its top).
#include <gtest/gtest.h>

#include <algorithm>

#include "levels/LevelPlay.h"

namespace leveltest {
namespace {

const char* kRecording = "level3-mend-and-bird.txt";

const Json& Component(const Json& dump, const std::string& path, const std::string& kind) {
  static const Json kNone = Json::object();
  const Json* o = ObjectAt(dump, path);
  return o ? (*o)["components"][kind] : kNone;
}

// The icicle spawner lists the bricks above the climber: the brick broken over its head drops out
// of the list and comes back once it has been mended.
bool BrickListed(const Json& dump, int x, int y) {
  const Json& cells = Component(dump, "Grid/BrickMap", "BrickCreator")["tilePoses"];
  return std::any_of(cells.begin(), cells.end(),
                     [&](const Json& c) { return c[0] == x && c[1] == y && c[2] == 0; });
}

TEST(Level3, RunsOnItsOwnWithItsCreatures) {
  const Played p = Play("", 1200, "3");
  ASSERT_EQ(p.status, 0) << p.log;
  EXPECT_EQ(p.dump["scene"], "3");
  EXPECT_EQ(p.log.find("rror"), std::string::npos) << p.log;
  EXPECT_EQ(p.dump["values"]["life"], 1);  // nothing reaches a climber standing at the start
  EXPECT_EQ(p.dump["store"]["PickUpName"], "Melon");
  for (const char* monster : {"MonsterFloor2", "MonsterFloor3", "MonsterFloor4"}) {
    const Json& m = Component(p.dump, monster, "MonsterController");
    ASSERT_FALSE(m.empty()) << monster;
    EXPECT_EQ(m["isDamaged"], false) << monster;
  }
  // The low bird is in view and flies; the high one waits for the view to reach it.
  EXPECT_GT(Component(p.dump, "RouteBirdLow/Bird", "Bird")["speedModifier"].get<float>(), 0.0f);
  EXPECT_EQ(Component(p.dump, "RouteBirdHigh/Bird", "Bird")["speedModifier"], 0.0);
  EXPECT_EQ(Component(p.dump, "Grid/BrickMap", "BrickCreator")["ice"], "Icicle");
}

TEST(Level3, TheHammerKnocksDownTheLowRouteBirdForPoints) {
  const Played before = Play(kRecording, 184, "3");
  ASSERT_EQ(before.status, 0) << before.log;
  EXPECT_EQ(before.dump["values"]["score"], 10);  // the brick broken overhead
  EXPECT_FALSE(before.dump["store"].contains("BirdCount"));

  const Played hit = Play(kRecording, 185, "3");
  const Json& bird = Component(hit.dump, "RouteBirdLow/Bird", "Bird");
  EXPECT_EQ(bird["isDead"], true);
  EXPECT_EQ(bird["birdCount"], 1);
  EXPECT_EQ(hit.dump["store"]["BirdCount"], 1);
  EXPECT_EQ(hit.dump["values"]["score"], 10 + 800);
  EXPECT_EQ(hit.dump["values"]["life"], 1);
}

TEST(Level3, AMonsterBringsAnIceBlockThatMendsTheBrokenBrick) {
  // The hole in column 0 of floor 2's row: the monster has turned back at it and runs off.
  const Played fetching = Play(kRecording, 200, "3");
  ASSERT_EQ(fetching.status, 0) << fetching.log;
  EXPECT_EQ(fetching.dump["store"]["BrickCount"], 1);
  EXPECT_FALSE(BrickListed(fetching.dump, 0, -3));
  const Json& running = Component(fetching.dump, "MonsterFloor2", "MonsterController");
  EXPECT_EQ(running["goFast"], true);
  EXPECT_EQ(running["moveLeft"], false);

  // Back from the right-hand side behind its block, which first stood on the capped steel of
  // this dirt floor and so brings a dirt brick.
  const Played pushing = Play(kRecording, 965, "3");
  const Json& block = Component(pushing.dump, "IceBlock", "IcePart");
  ASSERT_FALSE(block.empty());
  EXPECT_EQ(block["referenceTile"], "DirtSteel");
  EXPECT_EQ(block["map"], "Grid/SteelMap");
  EXPECT_FALSE(BrickListed(pushing.dump, 0, -3));

  const Played mended = Play(kRecording, 970, "3");
  EXPECT_EQ(ObjectAt(mended.dump, "IceBlock"), nullptr);
  EXPECT_TRUE(BrickListed(mended.dump, 0, -3));

  // The monster walks on left over the mended brick without turning or falling.
  const Played over = Play(kRecording, 1100, "3");
  const Json* monster = ObjectAt(over.dump, "MonsterFloor2");
  ASSERT_NE(monster, nullptr);
  EXPECT_LT((*monster)["position"][0].get<float>(), -0.02f);
  EXPECT_NEAR((*monster)["position"][1].get<float>(), -0.0785f, 1e-3f);
  const Json& walking = (*monster)["components"]["MonsterController"];
  EXPECT_EQ(walking["moveLeft"], true);
  EXPECT_EQ(walking["goFast"], false);
  EXPECT_EQ(walking["isDamaged"], false);
  EXPECT_EQ(over.dump["store"]["BrickCount"], 1);
}

}  // namespace
}  // namespace leveltest
