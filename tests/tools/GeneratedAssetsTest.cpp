// The committed sprite sheets and sounds, as tools/make-assets writes them: they load with the
// engine's own readers, every frame lies inside its image, and the names the game looks up exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ClipInfo.h"
#include "engine/render/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;
using engine::render::SpriteSheet;

const fs::path kAssets = FROSTPEAK_ASSET_DIR;

std::unique_ptr<SpriteSheet> LoadSheet(const std::string& name) {
  return SpriteSheet::Load(name, (kAssets / "sprites" / (name + ".json")).string());
}

// Width and height from a PNG's header chunk.
std::pair<int, int> PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  auto be32 = [&](int at) {
    return static_cast<int>((uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) |
                            (uint32_t(head[at + 2]) << 8) | uint32_t(head[at + 3]));
  };
  EXPECT_TRUE(in && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') << file;
  return {be32(16), be32(20)};
}

TEST(GeneratedAssets, EverySheetLoadsAndItsFramesLieInsideItsImage) {
  int sheets = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "sprites")) {
    if (entry.path().extension() != ".json") continue;
    ++sheets;
    const std::string name = entry.path().stem().string();
    auto sheet = LoadSheet(name);  // also fails on a clip naming a missing frame
    ASSERT_TRUE(fs::exists(sheet->ImagePath())) << sheet->ImagePath();
    const auto [w, h] = PngSize(sheet->ImagePath());
    EXPECT_EQ(sheet->PixelsPerUnit(), 100) << name;
    for (const auto& [frameName, f] : sheet->Frames()) {
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= w && f.y + f.h <= h)
          << name << "/" << frameName << " lies outside the " << w << "x" << h << " image";
      EXPECT_TRUE(f.pivot.x >= 0 && f.pivot.x <= 1 && f.pivot.y >= 0 && f.pivot.y <= 1)
          << name << "/" << frameName;
    }
    for (const auto& [clipName, c] : sheet->Clips()) {
      EXPECT_FALSE(c.frames.empty()) << name << "/" << clipName;
      EXPECT_GT(c.fps, 0) << name << "/" << clipName;
      EXPECT_EQ(sheet->FindFrame(clipName), nullptr)
          << name << "/" << clipName << " names both a clip and a frame";
    }
  }
  EXPECT_GE(sheets, 5);
}

TEST(GeneratedAssets, TheNamesTheGameLooksUpExist) {
  struct Want {
    std::string sheet;
    std::vector<std::string> clips, frames;
  };
  const std::vector<Want> wants = {
      {"climber",
       {"PlayerIdle", "PlayerRun", "PlayerJump", "PlayerFall", "PlayerHit", "PlayerHang",
        "PlayerBonus", "PlayerNoBonus"},
       {}},
      {"world",
       {"MonsterWalk", "MonsterHitWalk", "BirdFly", "BirdDeath", "FallingIceReady",
        "FallingIceFall", "BigBirdFly", "IceShatter"},
       {"Carrot", "Corn", "Melon", "Mushroom", "Eggplant", "Pepper", "Turnip", "Banana", "IceBlock",
        "IceSlab", "BonusWall", "Passage"}},
      {"tiles",
       {"ConveyorLeftGrass", "ConveyorRightGrass", "ConveyorLeftDirt", "ConveyorRightDirt",
        "ConveyorLeftIce", "ConveyorRightIce", "ConveyorLeftSteel", "ConveyorRightSteel"},
       {"GrassBrick", "DirtBrick", "IceBrick", "Steel", "SteelTop", "SteelVertical",
        "GrassBrickPiece", "DirtBrickPiece", "IceBrickPiece"}},
      {"hud",
       {},
       {"ButtonLeft",
        "ButtonRight",
        "ButtonJump",
        "ButtonHammer",
        "ButtonPause",
        "ButtonResume",
        "ButtonExit",
        "SoundOn",
        "SoundOnPressed",
        "SoundOff",
        "SoundOffPressed",
        "PausePanel",
        "LifeHead",
        "Title",
        "MenuPlay",
        "MenuConsent",
        "MenuPolicy",
        "MenuExit",
        "MenuPractice",
        "ConsentPanel",
        "BannerCleared",
        "BannerGameOver",
        "SignPlate",
        "T0",
        "T9",
        "S0",
        "S9"}},
      {"signs",
       {},
       {"KeySpace", "KeyF", "KeysLeftRight", "PadA", "PadX", "PadLeftRight", "WordJump",
        "WordSteer", "WordHammer", "ArrowUp", "ArrowHop", "Dust0", "Dust1", "Dust2", "HitFlash",
        "MotionOn", "MotionOnPressed", "MotionOff", "MotionOffPressed"}},
  };
  for (const auto& want : wants) {
    auto sheet = LoadSheet(want.sheet);
    for (const auto& c : want.clips)
      EXPECT_NE(sheet->FindClip(c), nullptr) << want.sheet << "/" << c;
    for (const auto& f : want.frames)
      EXPECT_NE(sheet->FindFrame(f), nullptr) << want.sheet << "/" << f;
  }
  // The hammer swing lasts as long as the swing itself.
  EXPECT_NEAR(LoadSheet("climber")->FindClip("PlayerHit")->Duration(), 0.3f, 1e-6f);
}

// The map editor's tile set cuts tiles.png as a grid of 8x8 cells with a margin of 1 and a
// spacing of 2, four to a row; every tile must sit at the top-left of its cell.
TEST(GeneratedAssets, TilesLieOnTheTileSetGrid) {
  auto tiles = LoadSheet("tiles");
  const auto [w, h] = PngSize(tiles->ImagePath());
  EXPECT_EQ(w, 40);      // margin + 4 x 8 + 3 x spacing + margin
  EXPECT_EQ(h % 10, 0);  // likewise for whole rows
  for (const auto& [name, f] : tiles->Frames()) {
    EXPECT_EQ((f.x - 1) % 10, 0) << name;
    EXPECT_EQ((f.y - 1) % 10, 0) << name;
    EXPECT_TRUE(f.w <= 8 && f.h <= 8) << name;
  }
  const auto* grass = tiles->FindFrame("GrassBrick");
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->x, 1);
  EXPECT_EQ(grass->y, 1);
}

TEST(GeneratedAssets, FontCoversPrintableAsciiInOneLineHeight) {
  auto font = LoadSheet("font");
  ASSERT_EQ(font->LineHeight(), 8);
  for (int code = 32; code <= 95; ++code) {
    const auto* glyph = font->FindFrame("g" + std::to_string(code));
    ASSERT_NE(glyph, nullptr) << "no glyph for code " << code;
    EXPECT_EQ(glyph->h, 8) << code;
  }
  EXPECT_NE(font->FindFrame("g120"), nullptr);  // the small x of "400x05"
}

// The tally finds the item's picture by substring, and ice blocks pick their fill tile by the
// family word in a tile's name: neither may be ambiguous.
TEST(GeneratedAssets, ItemAndTileNamesAreUnambiguous) {
  const std::vector<std::string> items = {"Carrot",   "Corn",   "Melon",  "Mushroom",
                                          "Eggplant", "Pepper", "Turnip", "Banana"};
  for (const auto& a : items) {
    for (const auto& b : items) {
      if (a == b) continue;
      EXPECT_EQ(a.find(b), std::string::npos) << a << " contains " << b;
    }
  }

  auto tiles = LoadSheet("tiles");
  for (const auto& [name, frame] : tiles->Frames()) {
    const int families = (name.find("Grass") != std::string::npos) +
                         (name.find("Dirt") != std::string::npos) +
                         (name.find("Ice") != std::string::npos);
    // Bricks and conveyors belong to exactly one family; steel to none, or to the one of the
    // floor whose sides it caps.
    if (name.find("Steel") != std::string::npos)
      EXPECT_LE(families, 1) << name;
    else
      EXPECT_EQ(families, 1) << name;
  }
}

// The sounds ship as Ogg Vorbis (the synthesiser's WAV encoded by tools/make-assets), and no WAV
// is left beside them for a scene to name by mistake.
TEST(GeneratedAssets, SoundsAreMonoOggVorbisAt44100) {
  const std::vector<std::string> sounds = {
      "jump",   "hitEnemy",   "enemyFall",  "death",     "brick",     "levelClear",
      "pickUp", "hitSteel",   "fallingIce", "stat",      "cry",       "cheer",
      "click",  "levelTheme", "bonusTheme", "menuTheme", "tallyTheme"};
  for (const auto& name : sounds) {
    const fs::path file = kAssets / "sounds" / (name + ".ogg");
    ASSERT_TRUE(fs::exists(file)) << file;
    const auto info = engine::audio::ReadClipInfo(file.string());  // fails on other than Vorbis
    EXPECT_EQ(info.sampleRate, 44100) << name;
    EXPECT_EQ(info.channels, 1) << name;
    EXPECT_GT(info.seconds, 0.01) << name;
  }
  for (const auto& entry : fs::directory_iterator(kAssets / "sounds"))
    EXPECT_EQ(entry.path().extension(), ".ogg") << entry.path();
}

}  // namespace
