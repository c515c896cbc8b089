// Level 1 as a newcomer plays it, on the shipped scene: the signs that teach the first moves
// appear where they are needed, go once their move is made, and stay gone in the next run (the
// player's settings file in the data directory). Keys or touch: the sign shows the player's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "creatures/MonsterController.h"
#include "engine/core/Platform.h"
#include "engine/render/SpriteGeometry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "flow/PlayerPrefs.h"
#include "levels/ShippedLevel.h"
#include "player/Player.h"
#include "support/RunProgram.h"

namespace leveltest {
namespace {

bool Up(ShippedLevel& g, const std::string& path) {
  return g.Find(path).ActiveInHierarchy();
}

// Where the object's sprite is drawn, in the world.
engine::Rect Drawn(ShippedLevel& g, const engine::Object& o) {
  const auto& r = *o.Get<engine::render::SpriteRenderer>();
  const engine::render::SpriteFrame* frame = g.sprites->FindFrame(r.sprite.path);
  if (!frame) return {};
  const engine::Affine placement = o.LocalToWorld();
  return engine::render::WorldBounds(*frame, placement.Apply({0, 0, 0}).xy(),
                                     placement.LossyScale().xy());
}

// Every picture of the sign that is up lies clear of the climber's own.
void ExpectClearOfTheClimber(ShippedLevel& g, const std::string& sign) {
  const engine::Rect climber = Drawn(g, g.Find("Climber"));
  int pictures = 0;
  std::vector<engine::Object*> open = {&g.Find(sign)};
  while (!open.empty()) {
    engine::Object* o = open.back();
    open.pop_back();
    if (!o->ActiveInHierarchy()) continue;
    for (engine::Object* c : o->children()) open.push_back(c);
    if (!o->Get<engine::render::SpriteRenderer>()) continue;
    ++pictures;
    const engine::Rect at = Drawn(g, *o);
    EXPECT_FALSE(at.x < climber.MaxX() && climber.x < at.MaxX() && at.y < climber.MaxY() &&
                 climber.y < at.MaxY())
        << sign << "/" << o->name() << " at x " << at.x << " to " << at.MaxX()
        << " lies behind the climber at x " << climber.x << " to " << climber.MaxX();
  }
  EXPECT_GT(pictures, 0) << sign;
}

std::string PrefsText(ShippedLevel& g) {
  return testsupport::ReadAll(game::PlayerPrefs::Path(g.platform->DataDir()));
}

TEST(FirstClimb, TheSignsAppearAndGoAsANewcomerLearnsAndStayGoneInTheNextRun) {
  ShippedLevel g("1", "level1-climb.txt");
  const game::Player& p = g.Get<game::Player>("Climber");
  g.Frames(5);
  // Before any key: the sign to jump, with the touch button; the sign to climb waits.
  EXPECT_TRUE(Up(g, "HintJump/Sign"));
  EXPECT_TRUE(Up(g, "HintJump/Sign/Touch"));
  EXPECT_FALSE(Up(g, "HintJump/Sign/Keys"));
  EXPECT_FALSE(Up(g, "HintClimb/Sign"));

  // Space pressed at frame 10: the sign names the key now.
  g.Frames(6);
  EXPECT_TRUE(Up(g, "HintJump/Sign/Keys"));
  EXPECT_FALSE(Up(g, "HintJump/Sign/Touch"));

  // The brick overhead breaks: the jump is learned, and the sign to steer at the top takes its
  // place, beside the climber under its hole.
  ASSERT_GT(g.FramesUntil([&] { return p.brickCount == 1; }, 60), 0);
  g.Frame();
  EXPECT_FALSE(Up(g, "HintJump/Sign"));
  EXPECT_TRUE(Up(g, "HintClimb/Sign"));
  EXPECT_TRUE(Up(g, "HintClimb/Sign/Keys"));
  ExpectClearOfTheClimber(g, "HintClimb/Sign");
  EXPECT_EQ(PrefsText(g), "{\"learned\":[\"jump\"]}\n");

  // Through the hole and beside it on floor 2: that sign goes too.
  ASSERT_GT(g.FramesUntil([&] { return p.floorNo == 2; }, 120), 0);
  g.Frame();
  EXPECT_FALSE(Up(g, "HintClimb/Sign"));
  EXPECT_EQ(PrefsText(g), "{\"learned\":[\"climb\",\"jump\"]}\n");

  // The next run on the same data directory shows neither.
  const std::string prefs = PrefsText(g);
  ShippedLevel again("1");
  std::ofstream(game::PlayerPrefs::Path(again.platform->DataDir())) << prefs;
  again.Frames(3);
  EXPECT_FALSE(Up(again, "HintJump/Sign"));
  EXPECT_FALSE(Up(again, "HintClimb/Sign"));
}

TEST(FirstClimb, ATouchPlayerSeesTheButtonsAndAnUnreadableFileTeachesAfresh) {
  ShippedLevel g("1", "level1-touch.txt");
  std::ofstream(game::PlayerPrefs::Path(g.platform->DataDir())) << "{\"learned\": [\"ju";
  g.Frames(31);  // a finger on the right-hand button, another on jump
  EXPECT_TRUE(Up(g, "HintJump/Sign/Touch"));
  EXPECT_FALSE(Up(g, "HintJump/Sign/Keys"));
  ASSERT_GT(g.FramesUntil([&] { return g.Get<game::Player>("Climber").brickCount == 1; }, 80), 0);
  g.Frame();
  EXPECT_TRUE(Up(g, "HintClimb/Sign/Touch"));
  // Walked to the jump's sign and jumped there, the climber stands under its hole: the sign to
  // steer comes up beside it, not behind it, and stays there as it lands.
  ExpectClearOfTheClimber(g, "HintClimb/Sign");
  g.Frames(20);
  ExpectClearOfTheClimber(g, "HintClimb/Sign");
  // The damaged file is replaced whole by one that reads.
  EXPECT_EQ(PrefsText(g), "{\"learned\":[\"jump\"]}\n");
}

int Frame(ShippedLevel& g) {
  return static_cast<int>(g.engine->frameCount());
}

// Which of the sign's pictures is up: "keys", "pad", "touch" or "" for none or several.
std::string PictureUp(ShippedLevel& g, const std::string& sign) {
  std::string up;
  for (const char* picture : {"Keys", "Pad", "Touch"})
    if (Up(g, sign + "/" + picture)) {
      if (!up.empty()) return "";
      up = picture;
    }
  return up;
}

// A gamepad player sees the pad's buttons, a player who takes to the keyboard or the screen
// after it sees theirs: the sign follows the last hand used.
TEST(FirstClimb, ThePicturesFollowTheInputLastUsedPadKeysOrTouch) {
  ShippedLevel g("1",
                 "10 pad Space\n"  // breaks the brick overhead
                 "45 press Space\n"
                 "60 touch down 0 100 540\n"
                 "62 touch up 0\n"
                 "70 pad Left\n");
  g.Frames(11);
  EXPECT_EQ(PictureUp(g, "HintJump/Sign"), "Pad");
  ASSERT_GT(g.FramesUntil([&] { return g.Get<game::Player>("Climber").brickCount == 1; }, 40), 0);
  g.Frame();
  EXPECT_EQ(PictureUp(g, "HintClimb/Sign"), "Pad");
  g.Frames(46 - Frame(g));
  EXPECT_EQ(PictureUp(g, "HintClimb/Sign"), "Keys");
  g.Frames(61 - Frame(g));
  EXPECT_EQ(PictureUp(g, "HintClimb/Sign"), "Touch");
  g.Frames(71 - Frame(g));
  EXPECT_EQ(PictureUp(g, "HintClimb/Sign"), "Pad");
}

// The hammer's sign stands where level 2's first monster walks, and goes at the first swing.
TEST(FirstClimb, LevelTwoTeachesTheHammerAtTheFirstMonster) {
  ShippedLevel g("2", "4 pad Up\n10 pad F\n");
  g.Frames(5);
  EXPECT_EQ(PictureUp(g, "HintHammer/Sign"), "Pad");
  // The first monster the climb meets is the lowest.
  const engine::Vec3 sign = g.Find("HintHammer").Position();
  const engine::Object* first = nullptr;
  for (const engine::Object* o : g.world().objects())
    if (o->Get<game::MonsterController>() && (!first || o->Position().y < first->Position().y))
      first = o;
  ASSERT_NE(first, nullptr);
  EXPECT_NEAR(sign.y, first->Position().y, 0.3f) << "the first monster is " << first->name();
  EXPECT_TRUE(Up(g, "HintHammer/Sign"));
  g.Frames(8);
  EXPECT_FALSE(Up(g, "HintHammer/Sign"));
  EXPECT_NE(PrefsText(g).find("hammer"), std::string::npos);
}

}  // namespace
}  // namespace leveltest
