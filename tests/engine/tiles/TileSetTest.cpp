/*
 * Checks the table of tiles, where ids are given out in order from 0 and names need not be unique,
 * and the choice of an animated tile's sprite by time.
 */
#include "engine/tiles/TileSet.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::tiles {
namespace {

TEST(TileSetTest, LooksTilesUpByIdAndName) {
  TileSet set;
  EXPECT_EQ(set.Add("GrassBrick", "tiles/GrassBrick"), 0u);
  EXPECT_EQ(set.Add("", "tiles/conveyor_a"), 1u);
  const TileAnimation belt{{"tiles/conveyor_a", "tiles/conveyor_b"}, 8};
  EXPECT_EQ(set.Add("ConveyorLeftIce", "tiles/conveyor_a", belt), 2u);
  EXPECT_EQ(set.Add("GrassBrick", "tiles/other"), 3u);  // a duplicate name

  EXPECT_EQ(set.Count(), 4u);
  EXPECT_EQ(set.FindByName("ConveyorLeftIce")->animation, belt);
  EXPECT_EQ(set.FindByName("GrassBrick")->id, 0u);  // the lowest id wins
  EXPECT_EQ(set.FindByName(""), nullptr);           // unnamed tiles are not found by name
  EXPECT_EQ(set.FindByName("Grass"), nullptr);
  EXPECT_EQ(set.Find(1)->sprite, "tiles/conveyor_a");
  EXPECT_EQ(set.Find(4), nullptr);
  EXPECT_THROW(set.Get(4), std::out_of_range);

  // A changed copy goes back under its own id. With tile 0 renamed, the search for "GrassBrick"
  // must move on to tile 3, so an index of names has to follow Replace.
  Tile renamed = set.Get(0);
  renamed.name = "DirtBrick";
  set.Replace(renamed);
  EXPECT_EQ(set.FindByName("DirtBrick")->id, 0u);
  EXPECT_EQ(set.FindByName("GrassBrick")->id, 3u);
  EXPECT_THROW(set.Replace(Tile{9, "X", "", {}}), std::out_of_range);
}

// At 8 frames a second each frame lasts 0.125 s. Time 0.3 gives 2.4, so frame 2; 0.375 gives 3,
// which wraps to frame 0; -0.1 gives -0.8, which floors to -1 and wraps to the last frame.
TEST(TileSetTest, AnimatedTilesLoopThroughTheirFrames) {
  const Tile still{0, "GrassBrick", "tiles/GrassBrick", {}};
  const Tile belt{1, "ConveyorLeftIce", "tiles/a",
                  TileAnimation{{"tiles/a", "tiles/b", "tiles/c"}, 8}};
  EXPECT_EQ(still.SpriteAt(12.3), "tiles/GrassBrick");
  EXPECT_EQ(belt.SpriteAt(0), "tiles/a");
  EXPECT_EQ(belt.SpriteAt(0.124), "tiles/a");
  EXPECT_EQ(belt.SpriteAt(0.125), "tiles/b");
  EXPECT_EQ(belt.SpriteAt(0.3), "tiles/c");
  EXPECT_EQ(belt.SpriteAt(0.375), "tiles/a");  // loops
  EXPECT_EQ(belt.SpriteAt(-0.1), "tiles/c");
}

}  // namespace
}  // namespace engine::tiles
