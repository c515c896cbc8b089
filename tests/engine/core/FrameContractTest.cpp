// The order in which the engine runs behaviours: load steps, start steps, frames, copies made
// during play, inactive objects, and the end of a scene.
#include <gtest/gtest.h>

#include "engine/core/EngineFixture.h"
#include "engine/core/Probe.h"

namespace enginetest {
namespace {

using Strings = std::vector<std::string>;

TEST(FrameContract, LoadsThenStartsThenFramesAndCopiesStartBeforeTheirFirstFrame) {
  Journal().clear();
  EngineFixture f;
  f.engine->Start("Contract");
  // Every load step of the scene ran, none of the start steps yet; the inactive object waits.
  EXPECT_EQ(Journal(), (Strings{"A.Load", "A1.Load", "B.Load"}));
  Journal().clear();
  f.Frames(1);
  // A's start step copies a template: its load steps run at once (root first), its start steps
  // before its first frame, and the copy gets no frame before the next one.
  EXPECT_EQ(Journal(),
            (Strings{"A.Start", "S.Load", "H.Load", "A1.Start", "B.Start", "S.Start", "H.Start",
                     "A.Update", "A1.Update", "B.Update", "S.Update", "H.Update"}));
}

TEST(FrameContract, InactiveObjectsLoadWhenFirstActivatedAndGetNoFrames) {
  Journal().clear();
  EngineFixture f;
  f.engine->Start("Contract");
  f.Frames(2);
  engine::Object* z = f.world().Find("Sleeper");
  ASSERT_NE(z, nullptr);
  for (auto& e : Journal()) EXPECT_EQ(e.rfind("Z.", 0), std::string::npos) << e;
  Journal().clear();
  z->SetActive(true);
  EXPECT_EQ(Journal(), (Strings{"Z.Load"}));
  f.Frames(1);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Z.Start"), Journal().end());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "Z.Update"), Journal().end());
  Journal().clear();
  z->SetActive(false);
  f.Frames(1);
  for (auto& e : Journal()) EXPECT_EQ(e.rfind("Z.", 0), std::string::npos) << e;
}

TEST(FrameContract, SceneLoadHappensAtTheEndOfTheFrameAndReplacesEveryObject) {
  Journal().clear();
  EngineFixture f;
  f.engine->Start("Contract");
  f.Frames(1);
  engine::ObjectHandle a = f.world().Find("A")->handle();
  f.engine->LoadScene("Other");
  EXPECT_EQ(f.engine->ActiveSceneName(), "Contract");
  Journal().clear();
  f.Frames(1);
  // The old scene still ran its whole frame, then the new one loaded.
  EXPECT_EQ(Journal().front(), "A.Update");
  EXPECT_EQ(Journal().back(), "O.Load");
  EXPECT_EQ(f.engine->ActiveSceneName(), "Other");
  EXPECT_FALSE(a);
  EXPECT_TRUE(a.Expired());
}

TEST(FrameContract, MissingSceneFallsBackToEntryOrQuits) {
  EngineFixture f;
  f.engine->Start("Other");
  f.engine->LoadScene("NoSuchLevel");
  f.Frames(1);
  // No "Entry" among the fixtures and no platform to quit: the old scene stays and a line is
  // logged.
  ASSERT_FALSE(f.log.Lines().empty());
  EXPECT_NE(f.log.Lines().front().find("NoSuchLevel"), std::string::npos);
  EXPECT_EQ(f.engine->ActiveSceneName(), "Other");
}

}  // namespace
}  // namespace enginetest
