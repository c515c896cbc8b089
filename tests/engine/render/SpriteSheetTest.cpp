#include "engine/render/SpriteSheet.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "engine/render/ScratchDir.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteLibrary.h"

namespace engine::render {
namespace {

// Shared by the parsing and library tests, so a changed number here moves expectations in both.
// The frames differ on purpose: run1 leaves out its pivot to get the default, and run2 has its own
// size and offset. The "run" clip uses run1 twice, so a clip may repeat a frame.
const char* kClimberSheet = R"({
  "image": "climber.png", "pixelsPerUnit": 50,
  "frames": {
    "idle": {"x": 0, "y": 0, "w": 16, "h": 24, "pivot": [0.5, 0]},
    "run1": {"x": 16, "y": 0, "w": 16, "h": 24},
    "run2": {"x": 32, "y": 8, "w": 20, "h": 16, "pivot": [0, 1]}
  },
  "animations": {
    "run": {"frames": ["run1", "run2", "run1"], "fps": 10, "loop": true},
    "fall": {"frames": ["idle", "run2"], "fps": 4, "loop": false}
  }
})";

// Gives the message of a std::runtime_error, or an empty string when the call succeeds. Searching
// that empty string for an expected fragment finds nothing, so a call that wrongly succeeds still
// fails its check. Exceptions of other types pass through to the test framework.
std::string ErrorOf(auto&& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

TEST(SpriteSheet, ReadsFramesPivotsAndClips) {
  auto sheet = SpriteSheet::Parse("climber", kClimberSheet, "/art");
  EXPECT_EQ(sheet->ImagePath(), "/art/climber.png");
  EXPECT_EQ(sheet->PixelsPerUnit(), 50);

  const SpriteFrame* idle = sheet->FindFrame("idle");
  ASSERT_NE(idle, nullptr);
  // A frame points back to the sheet that holds it, which is how it can build its reference and
  // its size in units.
  EXPECT_EQ(idle->sheet, sheet.get());
  EXPECT_EQ(idle->Reference(), "climber/idle");
  EXPECT_EQ(idle->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(idle->SizeInUnits(), (Vec2{16 / 50.0f, 24 / 50.0f}));

  const SpriteFrame* run2 = sheet->FindFrame("run2");
  ASSERT_NE(run2, nullptr);
  EXPECT_EQ((std::array{run2->x, run2->y, run2->w, run2->h}), (std::array{32, 8, 20, 16}));
  EXPECT_EQ(run2->pivot, (Vec2{0, 1}));
  EXPECT_EQ(sheet->FindFrame("run1")->pivot, (Vec2{0.5f, 0.5f}));  // the default

  const AnimationClip* run = sheet->FindClip("run");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->fps, 10);
  EXPECT_TRUE(run->loop);
  ASSERT_EQ(run->frames.size(), 3u);
  // Compared by address: a clip refers to the sheet's own frames and holds no copies of them.
  EXPECT_EQ(run->frames[1], run2);
  // Frames and clips are looked up separately, so the frame name "idle" does not count as a clip.
  EXPECT_EQ(sheet->FindClip("idle"), nullptr);
}

TEST(SpriteSheet, ClipFrameAtWrapsOrHolds) {
  auto sheet = SpriteSheet::Parse("climber", kClimberSheet, "");
  const AnimationClip& run = *sheet->FindClip("run");
  const AnimationClip& fall = *sheet->FindClip("fall");
  const auto* idle = sheet->FindFrame("idle");
  const auto* run1 = sheet->FindFrame("run1");
  const auto* run2 = sheet->FindFrame("run2");
  // Three frames at 10 per second last 0.3 s. Time 0.15 falls in the second frame; 0.35 is 0.05
  // into the next pass and shows the first again. For "fall", 100 s at 4 per second is far past
  // its two frames, so the last one stays.
  EXPECT_FLOAT_EQ(run.Duration(), 0.3f);
  EXPECT_EQ(run.FrameAt(0), run1);
  EXPECT_EQ(run.FrameAt(0.15f), run2);
  EXPECT_EQ(run.FrameAt(0.35f), run1);  // second pass
  EXPECT_EQ(run.FrameAt(0.45f), run2);
  EXPECT_EQ(fall.FrameAt(0.1f), idle);
  EXPECT_EQ(fall.FrameAt(100), run2);  // a clip that does not loop stays on its last frame
}

// Every number is checked where it is read, in one line naming the sheet, the frame or clip and
// the field: those the drawing once took past int (a pivot of 1e20, a height of 2147483647, a
// place beyond int given as a double) among them.
TEST(SpriteSheet, BadDescriptionsNameTheSheetTheFrameAndTheField) {
  const struct {
    const char* json;
    const char* expected;
  } cases[] = {
      {"{ nope", "sprite sheet 'hero': not valid JSON"},
      {"[]", "sprite sheet 'hero': the description is not a JSON object"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4}}})",
       "sprite sheet 'hero': frame \"a\": field h: missing"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 0, "h": 4}}})",
       "frame \"a\": field w: 0 is outside 1 to 4096"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 2147483647}}})",
       "frame \"a\": field h: 2147483647 is outside 1 to 4096"},
      {R"({"frames": {"a": {"x": 3e10, "y": 0, "w": 4, "h": 4}}})",
       "frame \"a\": field x: expected a whole number, found 30000000000.0"},
      {R"({"frames": {"a": {"x": -1, "y": 0, "w": 4, "h": 4}}})",
       "frame \"a\": field x: -1 is outside 0 to 4095"},
      {R"({"frames": {"a": {"x": 4000, "y": 0, "w": 100, "h": 4}}})",
       "frame \"a\": field w: 100 is outside 1 to 96"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5, 1e20]}}})",
       "frame \"a\": field pivot: 1e+20 is outside -100 to 100"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5]}}})",
       "frame \"a\": field pivot: expected [x, y]"},
      {R"({"pixelsPerUnit": 0})", "field pixelsPerUnit: 0 is outside 1 to 10000"},
      {R"({"lineHeight": 1e9})", "field lineHeight: expected a whole number, found 1000000000.0"},
      {R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4}}, "animations": {"walk":
           {"frames": ["a"], "fps": -1}}})",
       "clip \"walk\": field fps: -1 is outside 0 to 1000"},
      {R"({"frames": {}, "animations": {"walk": {"frames": ["step"]}}})",
       "clip \"walk\": field frames: unknown frame 'step'"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] { SpriteSheet::Parse("hero", c.json, ""); });
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.json << "\n" << error;
    EXPECT_EQ(error.rfind("sprite sheet 'hero': ", 0), 0u) << error;
  }
  // Read from its file, a sheet's faults name the file.
  testing::ScratchDir dir;
  dir.Write("sprites/hero.json", R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 0}}})");
  const std::string file = (dir.Path() / "sprites/hero.json").string();
  EXPECT_EQ(ErrorOf([&] { SpriteSheet::Load("hero", file); }),
            file + ": frame \"a\": field h: 0 is outside 1 to 4096");
}

TEST(SpriteLibrary, LoadsSheetsOnFirstUseAndResolvesReferences) {
  testing::ScratchDir dir;
  dir.Write("sprites/climber.json", kClimberSheet);
  SpriteLibrary library(dir.Path().string());

  const SpriteFrame& idle = library.Frame("climber/idle");
  EXPECT_EQ(idle.name, "idle");
  // The image path is resolved against the folder of the JSON file, not the root given to the
  // library.
  EXPECT_EQ(idle.sheet->ImagePath(), (dir.Path() / "sprites" / "climber.png").string());
  EXPECT_EQ(&library.Frame("climber/idle"), &idle);  // loaded once, stable
  EXPECT_EQ(library.Clip("climber/run").frames.size(), 3u);
  EXPECT_EQ(library.FrameSize("climber/run2"), (Vec2{0.4f, 0.32f}));
  EXPECT_EQ(library.FindFrame("climber/missing"), nullptr);
  EXPECT_EQ(library.FindSheet("nothing"), nullptr);

  // Sheets made in code join the ones read from files, but never replace one.
  auto extra = SpriteSheet::Parse("extra", R"({"frames": {"dot": {"x":0,"y":0,"w":1,"h":1}}})", "");
  library.Add(std::move(extra));
  EXPECT_EQ(library.Frame("extra/dot").w, 1);
  EXPECT_THROW(library.Add(SpriteSheet::Parse("climber", "{}", "")), std::runtime_error);
}

TEST(SpriteLibrary, UnresolvedReferencesNameTheReference) {
  testing::ScratchDir dir;
  dir.Write("sprites/climber.json", kClimberSheet);
  dir.Write("sprites/broken.json", "[1, 2");
  SpriteLibrary library(dir.Path().string());

  const struct {
    bool clip;
    const char* reference;
    const char* expected;
  } cases[] = {
      {false, "climber/jump", "sprite 'climber/jump': sheet 'climber' has no such frame"},
      {false, "ghost/idle", "sprite 'ghost/idle': there is no sprite sheet 'ghost'"},
      {false, "idle", "sprite 'idle': expected"},
      {false, "climber/", "sprite 'climber/': expected"},
      {true, "climber/idle", "animation clip 'climber/idle': sheet 'climber' has no such clip"},
      {true, "ghost/run", "animation clip 'ghost/run': there is no sprite sheet 'ghost'"},
      {false, "broken/a", "sprites/broken.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    const std::string error = ErrorOf([&] {
      if (c.clip) {
        library.Clip(c.reference);
      } else {
        library.Frame(c.reference);
      }
    });
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.reference << ": " << error;
  }
  EXPECT_NE(ErrorOf([&] { library.Sheet("ghost"); }).find("ghost.json"), std::string::npos);
}

TEST(SpriteGeometry, BoundsFollowPivotMirroringAndRotation) {
  auto sheet = SpriteSheet::Parse("s", R"({"pixelsPerUnit": 100, "frames": {
      "box": {"x": 0, "y": 0, "w": 20, "h": 10, "pivot": [0.25, 0]}}})",
                                  "");
  const SpriteFrame& box = *sheet->FindFrame("box");
  const struct {
    Vec2 scale;
    float rotation;
    Rect expected;
  } cases[] = {
      {{1, 1}, 0, {0.95f, 2, 0.2f, 0.1f}},
      {{-1, 1}, 0, {0.85f, 2, 0.2f, 0.1f}},  // mirrored about the pivot
      {{2, -1}, 0, {0.9f, 1.9f, 0.4f, 0.1f}},
      {{1, 1}, 90, {0.9f, 1.95f, 0.1f, 0.2f}},
  };
  // The box is 0.2 x 0.1 units with its pivot a quarter of the way along its bottom edge, placed
  // at (1, 2). Unscaled, its left edge is 1 - 0.05 = 0.95; mirrored, the longer 0.15 side lies to
  // the left, giving 0.85. Turned 90 degrees counter-clockwise, its height extends left to 0.9 and
  // its length runs up from 1.95.
  for (const auto& c : cases) {
    const Rect r = WorldBounds(box, {1, 2}, c.scale, c.rotation);
    EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(r.w, c.expected.w, 1e-5f);
    EXPECT_NEAR(r.h, c.expected.h, 1e-5f);
  }
  // Frame points map to the world and back.
  const Vec2 world = FramePointToWorld(box, {15, 5}, {1, 2}, {-2, 1});
  // The way back must undo the pivot, the position and the mirrored, doubled x scale to land on
  // the same pixel.
  const Vec2 back = WorldToFramePoint(box, world, {1, 2}, {-2, 1});
  EXPECT_NEAR(back.x, 15, 1e-4f);
  EXPECT_NEAR(back.y, 5, 1e-4f);
}

}  // namespace
}  // namespace engine::render
