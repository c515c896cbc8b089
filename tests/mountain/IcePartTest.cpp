// Ice blocks: sliding to a hole and painting it shut with a brick of the family first stood on,
// on the brick map or the matching conveyor map; broken by the hammer for points.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "creatures/CreaturesFixture.h"
#include "mountain/IcePart.h"

namespace creaturestest {
namespace {

using game::IcePart;

// Where a monster leaves a block: its collider's bottom just above the floor's top (y = 0).
constexpr float kBlockY = 0.065f;
constexpr int kRow = -1;  // the floor row
const std::vector<std::string> kMaps = {"BrickMap",           "SteelMap",
                                        "ConveyorLeftBrick",  "ConveyorLeftSteel",
                                        "ConveyorRightBrick", "ConveyorRightSteel"};

struct Slide {
  CreaturesFixture f{"Floors"};
  engine::ObjectHandle block;

  Slide() { f.Frame(); }
  // A floor row of `tile` from x = -12 to 11 on `map`, with the cells hole0..hole1 left open.
  void Floor(const std::string& map, const std::string& tile, int hole0, int hole1) {
    f.Paint(map, -12, 11, kRow, tile);
    f.Paint(map, hole0, hole1, kRow, "");
  }
  IcePart& Launch(float x, float scaleX) {
    block = f.world().Instantiate("IceBlock", {x, kBlockY, 0})->handle();
    block->SetLocalScale({scaleX, 1, 1});
    return *block->Get<IcePart>();
  }
  void UntilGone() {
    ASSERT_GT(f.FramesUntil([&] { return !block; }, 1200), 0);
  }
  std::set<int> Filled(const std::string& map, int x0, int x1) {
    std::set<int> xs;
    for (int x = x0; x <= x1; ++x)
      if (f.Map(map).HasTile({x, kRow, 0})) xs.insert(x);
    return xs;
  }
};

engine::TileRef Tile(const char* name) {
  engine::TileRef t;
  t.path = name;
  return t;
}

TEST(IcePart, FillsOneOrTwoCellsOfTheHoleAheadInEitherDirection) {
  struct Case {
    const char* what;
    float scaleX, startX;
    int hole0, hole1;
    std::set<int> stillOpen;
  };
  const std::vector<Case> cases = {
      {"one cell, sliding left", 1, 0.5f, 0, 0, {}},
      {"two cells, sliding left", 1, 0.5f, 0, 1, {}},
      {"three cells, sliding left: the far one stays open", 1, 0.5f, -1, 1, {-1}},
      {"one cell, sliding right", -1, -0.5f, 0, 0, {}},
      {"two cells, sliding right", -1, -0.5f, 0, 1, {}},
      {"three cells, sliding right: the far one stays open", -1, -0.5f, -1, 1, {1}},
  };
  for (const Case& c : cases) {
    Slide s;
    s.Floor("BrickMap", "GrassBrick", c.hole0, c.hole1);
    s.Launch(c.startX, c.scaleX);
    s.UntilGone();
    std::set<int> open;
    for (int x = -12; x <= 11; ++x)
      if (!s.f.Map("BrickMap").HasTile({x, kRow, 0})) open.insert(x);
    EXPECT_EQ(open, c.stillOpen) << c.what;
    for (int x = c.hole0; x <= c.hole1; ++x) {
      if (!c.stillOpen.count(x)) {
        EXPECT_EQ(s.f.TileName("BrickMap", x, kRow), "GrassBrick") << c.what;
      }
    }
  }
}

TEST(IcePart, AOneCellHoleIsMendedWhateverTheFrameLengthUpToTheCap) {
  // A long frame carries the leading edge up to 0.05 past the hole's edge before the probe sees
  // the hole; started at five places a hundredth apart, the crossing falls anywhere in that.
  for (float dt : {1.0f / 60, 0.2f, 0.3f, 1.0f / 3}) {
    for (float scaleX : {1.0f, -1.0f}) {
      for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << dt << ", scale " << scaleX << ", start " << k);
        Slide s;
        s.Floor("BrickMap", "GrassBrick", 0, 0);
        s.Launch(scaleX * (0.5f + 0.01f * static_cast<float>(k)), scaleX);
        for (int i = 0; i < 400 && s.block; ++i) s.f.Frame(dt);
        ASSERT_FALSE(s.block);
        EXPECT_TRUE(s.f.Map("BrickMap").HasTile({0, kRow, 0})) << "the hole is still open";
      }
    }
  }
}

TEST(IcePart, TheGroundFirstStoodOnChoosesTheMapAndTheTile) {
  struct Case {
    const char* floorMap;
    const char* floorTile;
    const char* target;  // the map that gets the fill ("" when nothing is painted)
    const char* fill;
  };
  // Marker tiles, one per table entry, so a check names the entry that was used.
  const std::vector<Case> cases = {
      {"BrickMap", "GrassBrick", "BrickMap", "Steel"},
      {"BrickMap", "DirtBrick", "BrickMap", "SteelTop"},
      {"BrickMap", "IceBrick", "BrickMap", "SteelVertical"},
      {"SteelMap", "DirtBrick", "BrickMap", "SteelTop"},
      {"ConveyorLeftBrick", "ConveyorLeftGrass", "ConveyorLeftBrick", "ConveyorLeftSteel"},
      {"ConveyorLeftSteel", "ConveyorLeftIce", "ConveyorLeftBrick", "ConveyorLeftDirt"},
      {"ConveyorRightBrick", "ConveyorRightDirt", "ConveyorRightBrick", "ConveyorLeftIce"},
      {"ConveyorRightSteel", "ConveyorRightGrass", "ConveyorRightBrick", "ConveyorRightDirt"},
      // No family in the name: the block vanishes at the hole and paints nothing.
      {"BrickMap", "Steel", "", ""},
      {"ConveyorLeftSteel", "ConveyorLeftSteel", "", ""},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.floorTile) + " on " + c.floorMap;
    Slide s;
    s.Floor(c.floorMap, c.floorTile, 0, 0);
    IcePart& ice = s.Launch(0.5f, 1);
    ice.tiles = {Tile("Steel"), Tile("SteelTop"), Tile("SteelVertical")};
    ice.animatedTiles = {Tile("ConveyorLeftSteel"), Tile("ConveyorRightSteel"),
                         Tile("ConveyorLeftDirt")};
    ice.animatedTilesR = {Tile("ConveyorRightDirt"), Tile("ConveyorLeftIce"),
                          Tile("ConveyorRightIce")};
    s.UntilGone();
    for (const std::string& map : kMaps) {
      const std::string expected = map == c.target ? c.fill : "";
      if (map == c.floorMap) continue;
      EXPECT_EQ(s.f.TileName(map, 0, kRow), expected) << what << ", map " << map;
    }
    const bool ownMap = std::string(c.floorMap) == c.target;
    EXPECT_EQ(s.f.TileName(c.floorMap, 0, kRow), ownMap ? c.fill : "") << what;
    EXPECT_EQ(s.f.TileName(c.floorMap, 1, kRow), c.floorTile) << what;
  }
}

TEST(IcePart, KeepsTheTileItFirstStoodOn) {
  Slide s;
  s.Floor("BrickMap", "DirtBrick", 0, 0);
  s.f.Paint("BrickMap", 5, 11, kRow, "GrassBrick");
  IcePart& ice = s.Launch(0.6f, 1);  // starts on grass, slides over dirt into the hole
  s.f.Frame();
  EXPECT_TRUE(ice.checkTile);
  EXPECT_EQ(ice.referenceTile.path, "GrassBrick");
  EXPECT_EQ(ice.map.get(), &s.f.Map("BrickMap"));
  s.UntilGone();
  EXPECT_EQ(s.f.TileName("BrickMap", 0, kRow), "GrassBrick");
}

TEST(IcePart, SlidesWithoutPaintingUntilItHasStoodOnGround) {
  Slide s;
  IcePart& ice = s.Launch(0.5f, 1);  // no floor at all
  s.f.Frames(30);
  ASSERT_TRUE(s.block);
  EXPECT_FALSE(ice.checkTile);
  EXPECT_NEAR(s.block->Position().x, 0.5f - 0.15f * 30 * kFrame, 1e-4);
}

TEST(IcePart, TheHammerBreaksItForPointsAndCountsEveryBlock) {
  Slide s;
  s.Floor("BrickMap", "GrassBrick", -12, -12);
  for (int n = 1; n <= 3; ++n) {
    s.Launch(0.5f, 1);
    s.f.Frames(10);
    s.f.Strike("Hammer", s.block->Position());
    ASSERT_GT(s.f.FramesUntil([&] { return !s.block; }, 5), 0);
    s.f.Park("Hammer");
    EXPECT_EQ(game::CanvasManager::score, 400 * n);
    EXPECT_EQ(s.f.store.GetInt("IcePartCount"), n);
    EXPECT_EQ(s.f.Played("sounds/hitEnemy.ogg"), n);
    engine::Object* effect = s.f.world().Find("IceBlockBreak");
    ASSERT_NE(effect, nullptr);
    const engine::ObjectHandle h = effect->handle();
    EXPECT_NEAR(effect->Position().x, 0.5f - 0.15f * 11 * kFrame, 0.01f);
    s.f.Frames(18);  // 0.3 s
    EXPECT_TRUE(h);
    s.f.Frames(6);  // 0.4 s
    EXPECT_FALSE(h);
  }
  EXPECT_EQ(s.f.TileName("BrickMap", 0, kRow), "GrassBrick") << "the floor is untouched";
}

TEST(IcePart, TheAirHitboxDoesNothingToIt) {
  Slide s;
  s.Floor("BrickMap", "GrassBrick", 0, 0);
  s.Launch(0.5f, 1);
  s.f.Frames(10);
  s.f.Strike("Hammer2", s.block->Position());
  s.f.Frames(10);
  EXPECT_TRUE(s.block);
  EXPECT_EQ(game::CanvasManager::score, 0);
  EXPECT_FALSE(s.f.store.HasKey("IcePartCount"));
  EXPECT_EQ(s.f.Played("sounds/hitEnemy.ogg"), 0);
}

}  // namespace
}  // namespace creaturestest
