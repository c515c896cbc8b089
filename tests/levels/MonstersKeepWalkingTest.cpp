// Every monster of a shipped level walks its floor round and round while the climber waits on the
// first: nothing on its floor (a steel post on the steel side, say) holds it in place, where it
// would stand for good, out of reach, and never bring an ice block to a hole.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "creatures/MonsterController.h"
#include "levels/ShippedLevel.h"

namespace leveltest {
namespace {

// More than a lap of the floor at walking speed, wraps included.
constexpr int kFrames = 1400;
// Walking, a monster covers 0.15 a second; one that stays within this of where it was for a
// second is stuck (it stands only for the frame it turns at a hole).
constexpr float kNear = 0.02f;
constexpr int kStillLimit = 60;

class MonstersKeepWalking : public ::testing::TestWithParam<const char*> {};

TEST_P(MonstersKeepWalking, NoMonsterStandsStillOnItsFloor) {
  ShippedLevel g(GetParam());
  struct Track {
    float x = NAN;  // where it was when it last moved
    int still = 0;
  };
  std::map<std::string, Track> tracks;
  for (int frame = 0; frame < kFrames; ++frame) {
    g.Frame();
    if (g.Scene() != GetParam()) break;
    // A stopped game (the game over's) stops every monster with it.
    if (g.time().deltaTime() == 0) continue;
    for (engine::Object* o : g.world().objects()) {
      const auto* m = o->Get<game::MonsterController>();
      if (!m || !o->ActiveInHierarchy()) continue;
      Track& t = tracks[o->name()];
      const float x = o->Position().x;
      if (m->isDamaged || !(std::fabs(x - t.x) < kNear)) {
        t.x = x;
        t.still = 0;
      } else {
        ++t.still;
      }
      ASSERT_LT(t.still, kStillLimit) << o->name() << " stands still at x " << x << ", y "
                                      << o->Position().y << " from frame " << frame - t.still;
    }
  }
  EXPECT_FALSE(tracks.empty()) << "no monster in the level";
}

INSTANTIATE_TEST_SUITE_P(Levels, MonstersKeepWalking,
                         ::testing::Values("2", "3", "4", "5", "6", "7", "8"));

}  // namespace
}  // namespace leveltest
