#pragma once
// The time service: frame time, real frame time, the time scale and the clocks that sequences
// wait on. The frame loop advances it; everything else only reads it (and sets the time scale).
#include <algorithm>

#include "engine/core/Scheduler.h"

namespace engine {

class Time {
 public:
  static constexpr float kFixedStep = 0.02f;       // game seconds per physics step
  static constexpr float kMaxFrame = 1.0f / 3.0f;  // a longer real frame counts as this long

  float deltaTime() const { return deltaTime_; }                  // game time of this frame
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real time of this frame
  float fixedDeltaTime() const { return kFixedStep; }
  // 0 while the game is suspended (see SetSuspended), whatever was set.
  float timeScale() const { return suspended_ ? 0.0f : timeScale_; }
  // While suspended the scale set takes effect when the suspension ends.
  void SetTimeScale(float s) { timeScale_ = std::max(0.0f, s); }
  double time() const { return clock_.gameTime; }
  double realtime() const { return clock_.realTime; }
  uint64_t frameCount() const { return clock_.frame; }
  uint64_t physicsStepCount() const { return clock_.physicsStep; }
  // Game time not yet taken by a physics step (a tool that plans ahead reads it).
  double accumulator() const { return accumulator_; }
  // Frames per second the window aims for (-1: the display's rate).
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // True while the physics step's contact handlers and step-waiting sequences run.
  bool inPhysicsStep() const { return inPhysicsStep_; }

  const SchedulerClock& clock() const { return clock_; }

  // --- for the frame loop ---
  // Game time stands while the app is suspended (covered by an advertisement, say), and goes on
  // at the scale last set when it ends.
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool suspended() const { return suspended_; }
  void BeginFrame(float realSeconds) {
    const float real = std::min(realSeconds, kMaxFrame);
    unscaledDeltaTime_ = real;
    deltaTime_ = real * timeScale();
    clock_.realTime += real;
    clock_.gameTime += deltaTime_;
    accumulator_ += deltaTime_;
    ++clock_.frame;
  }
  // True while another fixed step is owed; consumes it.
  bool TakePhysicsStep() {
    if (accumulator_ + 1e-7 < kFixedStep) return false;
    accumulator_ -= kFixedStep;
    if (accumulator_ < 0) accumulator_ = 0;
    ++clock_.physicsStep;
    return true;
  }
  void SetInPhysicsStep(bool v) { inPhysicsStep_ = v; }

 private:
  SchedulerClock clock_;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1;
  bool suspended_ = false;
  double accumulator_ = 0;
  int targetFrameRate_ = -1;
  bool inPhysicsStep_ = false;
};

}  // namespace engine
