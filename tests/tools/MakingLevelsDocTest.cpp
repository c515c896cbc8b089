// docs/making-levels.md lists the tiles a paint line may name as fp-paint --tiles makes the list
// from the tile set, so a tile added to the sheet cannot be missing from the docs.
#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"

namespace {

TEST(MakingLevelsDoc, ListsTheTilesOfTheTileSet) {
  const testsupport::ProgramRun r =
      testsupport::RunProgram(testsupport::ProgramPath("fp-paint"), {"--tiles"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string doc =
      testsupport::ReadAll(std::string(FROSTPEAK_ASSET_DIR) + "/../docs/making-levels.md");
  const std::string from = "<!-- tile names: fp-paint --tiles -->\n",
                    to = "<!-- end of tile names -->";
  const size_t a = doc.find(from), b = doc.find(to);
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  EXPECT_EQ(doc.substr(a + from.size(), b - a - from.size()), r.out)
      << "docs/making-levels.md: paste the output of fp-paint --tiles between the tile marks";
  EXPECT_NE(r.out.find("| `ConveyorLeftGrass` | Grass | animated, 4 frames"), std::string::npos);
}

}  // namespace
