// Timed sequences: the four waits, their clocks, and how they end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/EngineFixture.h"

namespace enginetest {
namespace {

using engine::Task;

struct Waiter : engine::Behaviour {
  FP_KIND(Waiter)
 public:
  std::vector<std::string> steps;
  int physicsSteps = 0;

  Task GameWait() {
    steps.push_back("game:begin");
    co_await engine::WaitGame(0.5f);
    steps.push_back("game:end");
  }
  Task RealWait() {
    steps.push_back("real:begin");
    co_await engine::WaitReal(0.5f);
    steps.push_back("real:end");
  }
  Task Inner() {
    co_await engine::NextFrame();
    steps.push_back("inner");
  }
  Task Outer() {
    co_await Inner();
    steps.push_back("outer");
    for (int i = 0; i < 3; ++i) {
      co_await engine::NextPhysicsStep();
      ++physicsSteps;
    }
  }
};

engine::Object& AddWaiter(engine::World& w) {
  engine::Object& o = w.NewObject("W");
  w.Add<Waiter>(o);
  w.Enter(o);
  return o;
}

TEST(Sequences, StartRunsAtOnceUpToTheFirstWait) {
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  w.StartSequence(w.GameWait());
  EXPECT_EQ(w.steps, std::vector<std::string>{"game:begin"});
}

TEST(Sequences, GameTimeWaitStandsStillAtTimeScaleZeroButRealTimeWaitRunsOn) {
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  f.engine->time().SetTimeScale(0);
  w.StartSequence(w.GameWait());
  w.StartSequence(w.RealWait());
  f.Frames(60);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"game:begin", "real:begin", "real:end"}));
  EXPECT_EQ(f.engine->time().physicsStepCount(), 0u);  // no physics step while paused
  f.engine->time().SetTimeScale(1);
  f.Frames(29);
  EXPECT_EQ(w.steps.size(), 3u);
  f.Frames(1);  // 30 frames of 1/60 s: half a second of game time
  EXPECT_EQ(w.steps.back(), "game:end");
}

// How long a still window may sleep: until the next real-time wake, not at all while a sequence
// waits for the next frame, for ever while only game time (standing) is waited on.
TEST(Sequences, RealSecondsToNextWakeAtTimeScaleZero) {
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  const engine::Scheduler& s = f.world().scheduler();
  f.engine->time().SetTimeScale(0);
  EXPECT_TRUE(std::isinf(s.RealSecondsToNextWake()));
  w.StartSequence(w.GameWait());
  EXPECT_TRUE(std::isinf(s.RealSecondsToNextWake()));
  w.StartSequence(w.RealWait());
  EXPECT_NEAR(s.RealSecondsToNextWake(), 0.5, 1e-6);
  f.Frames(15);
  EXPECT_NEAR(s.RealSecondsToNextWake(), 0.25, 1e-6);
  w.StartSequence(w.Inner());
  EXPECT_EQ(s.RealSecondsToNextWake(), 0);
  f.Frames(1);
  EXPECT_NEAR(s.RealSecondsToNextWake(), 0.25 - 1.0 / 60, 1e-6);
}

// While game time goes on, a game-time wait is due in real seconds at the time scale, and one
// that waits for a physics step is due at once.
TEST(Sequences, RealSecondsToNextWakeWhileGameTimeGoesOn) {
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  const engine::Scheduler& s = f.world().scheduler();
  EXPECT_TRUE(std::isinf(s.RealSecondsToNextWake(1)));
  w.StartSequence(w.GameWait());
  EXPECT_NEAR(s.RealSecondsToNextWake(1), 0.5, 1e-6);
  EXPECT_NEAR(s.RealSecondsToNextWake(0.5), 1.0, 1e-6);
  EXPECT_TRUE(std::isinf(s.RealSecondsToNextWake(0)));
  f.Frames(6);
  EXPECT_NEAR(s.RealSecondsToNextWake(1), 0.4, 1e-6);
  w.StartSequence(w.RealWait());
  EXPECT_NEAR(s.RealSecondsToNextWake(2), 0.2, 1e-6);
  w.StartSequence(w.Outer());
  f.Frames(1);  // past the frame wait: now it waits for a physics step
  EXPECT_EQ(s.RealSecondsToNextWake(1), 0);
  EXPECT_NEAR(s.RealSecondsToNextWake(0), 0.5 - 1.0 / 60, 1e-6);
}

TEST(Sequences, NestedTasksAndPhysicsStepWaits) {
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  w.StartSequence(w.Outer());
  EXPECT_TRUE(w.steps.empty());
  f.Frames(1);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"inner", "outer"}));
  // 0.02 s steps at 60 frames a second: three steps take a little over three frames.
  f.Frames(4);
  EXPECT_EQ(w.physicsSteps, 3);
  EXPECT_EQ(f.world().scheduler().Count(), 0u);
}

// Tasks that finish without waiting hand the sequence back to their parent within the same resume,
// however deep they nest, and a fault in one reaches the task that awaits it.
TEST(Sequences, NestedTasksThatNeverWaitRunThroughAtOnceAndPassFaultsUp) {
  struct Local {
    static Task Down(int depth, int& deepest, int& unwound) {
      deepest = std::max(deepest, depth);
      if (depth < 100000) co_await Down(depth + 1, deepest, unwound);
      ++unwound;
    }
    static Task Fail() {
      throw std::runtime_error("inner fault");
      co_return;
    }
    static Task Catch(std::vector<std::string>& steps) {
      try {
        co_await Fail();
      } catch (const std::runtime_error& e) {
        steps.push_back(e.what());
      }
      co_await engine::NextFrame();
      steps.push_back("after");
    }
  };
  EngineFixture f;
  f.engine->Start("Other");
  Waiter& w = *AddWaiter(f.world()).Get<Waiter>();
  int deepest = 0, unwound = 0;
  w.StartSequence(Local::Down(0, deepest, unwound));
  EXPECT_EQ(deepest, 100000);
  EXPECT_EQ(unwound, 100001);
  w.StartSequence(Local::Catch(w.steps));
  EXPECT_EQ(w.steps, std::vector<std::string>{"inner fault"});
  f.Frames(1);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"inner fault", "after"}));
  EXPECT_EQ(f.world().scheduler().Count(), 0u);
}

TEST(Sequences, EndWithTheirObjectAndWithTheScene) {
  EngineFixture f;
  f.engine->Start("Other");
  engine::Object& o = AddWaiter(f.world());
  Waiter* w = o.Get<Waiter>();
  w->StartSequence(w->GameWait());
  w->StartSequence(w->RealWait());
  EXPECT_EQ(f.world().scheduler().CountFor(w), 2u);
  w->StopAllSequences();
  EXPECT_EQ(f.world().scheduler().CountFor(w), 0u);

  w->StartSequence(w->GameWait());
  f.world().Destroy(o);
  f.Frames(1);
  EXPECT_EQ(f.world().scheduler().Count(), 0u);

  // A sequence waiting when another scene loads never runs again.
  Waiter* w2 = AddWaiter(f.world()).Get<Waiter>();
  static int resumed = 0;
  struct Local {
    static Task Run() {
      co_await engine::WaitGame(0.1f);
      ++resumed;
    }
  };
  w2->StartSequence(Local::Run());
  f.engine->LoadScene("Other");
  f.Frames(30);
  EXPECT_EQ(resumed, 0);
}

}  // namespace
}  // namespace enginetest
