// The asset check a scene load runs on every sprite, clip, sound and tile a scene names.
#include "engine/render/GameAssetCatalog.h"

#include <gtest/gtest.h>

#include "engine/core/SceneError.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScratchDir.h"

namespace rendertest {
namespace {

using engine::AssetKind;
using engine::AssetRef;

// Returns the catalog's complaint about one reference; an empty string means there is none.
std::string CheckOf(const engine::AssetCatalog& catalog, AssetKind kind, const std::string& path) {
  AssetRef ref(kind);
  ref.path = path;
  return catalog.Check(ref);
}

TEST(GameAssetCatalog, KnowsTheFixtureAssetsAndNamesWhatIsMissing) {
  // The catalog is built on the library, so the library is declared first and is destroyed last.
  engine::render::SpriteLibrary sprites(RenderFixtures());
  engine::render::GameAssetCatalog catalog(sprites);
  const struct {
    AssetKind kind;
    const char* path;
    const char* fault;  // a part of the message; empty: the asset exists
  } cases[] = {
      {AssetKind::Sprite, "things/pin", ""},
      {AssetKind::Sprite, "things/ghost", "no such frame"},
      {AssetKind::Sprite, "nothing/pin", "no sprite sheet 'nothing'"},
      {AssetKind::Sprite, "pin", "<sheet>/<frame>"},
      {AssetKind::AnimationClip, "things/climb", ""},
      {AssetKind::AnimationClip, "things/pin", "things/pin"},  // a frame is not a clip
      {AssetKind::AudioClip, "sounds/beep.wav", ""},
      {AssetKind::AudioClip, "sounds/none.wav", "no sound file 'sounds/none.wav'"},
      {AssetKind::Tile, "brick", ""},
      {AssetKind::Tile, "lava", "has no tile 'lava'"},
      {AssetKind::Sprite, "", ""},  // no reference at all is always fine
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string fault = CheckOf(catalog, c.kind, c.path);
    // The empty case needs its own branch: find("") succeeds in every string, so the search below
    // would accept any complaint as a match.
    if (*c.fault == 0) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
  }
}

// Building the library and the catalog over a broken tile file must not throw here. The fault
// comes out of each check instead, and has to name both the file and the tile that was asked for.
TEST(GameAssetCatalog, AnUnreadableTileSetIsNamedForEveryTile) {
  engine::render::testing::ScratchDir dir;
  dir.Write("tiles/tiles.tsj", "{ not json");
  engine::render::SpriteLibrary sprites(dir.Path().string());
  engine::render::GameAssetCatalog catalog(sprites);
  for (const char* tile : {"brick", "steel"}) {
    const std::string fault = CheckOf(catalog, AssetKind::Tile, tile);
    EXPECT_NE(fault.find("tiles.tsj"), std::string::npos) << fault;
    EXPECT_NE(fault.find(tile), std::string::npos) << fault;
  }
}

// Adds nothing to RenderScene; it gives these tests a suite name of their own.
class BadSceneTest : public RenderScene {};

// Takes the whole path through a scene load: the missing sprite must stop it with a SceneError
// whose message still holds the asset's path.
TEST_F(BadSceneTest, ASceneNamingAMissingSpriteDoesNotLoad) {
  try {
    Open("BadSprite");
    FAIL() << "the scene loaded";
  } catch (const engine::SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("things/ghost"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rendertest
