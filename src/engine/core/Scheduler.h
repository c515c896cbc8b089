#pragma once
// Runs the timed sequences of one scene: keeps each suspended sequence with what it waits for and
// resumes it at the frame-loop phase that its wait names.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;

struct SequenceState {
  Scheduler* scheduler = nullptr;
  const Behaviour* owner = nullptr;
  coroutine_handle<> root;  // the started task; destroying it destroys nested tasks too
  coroutine_handle<> leaf;  // the innermost task, where the sequence resumes
  WaitKind kind = WaitKind::None;
  double wakeAt = 0;          // for the time waits: the clock value to reach
  uint64_t registeredIn = 0;  // frame or physics-step serial in which the wait began
  bool handOff = false;       // the leaf changed to a parent or child task: resume it at once
  bool running = false;
  bool finished = false;
  bool killed = false;
};

// The clocks a scheduler reads; owned by the engine's time service.
struct SchedulerClock {
  double gameTime = 0;
  double realTime = 0;
  uint64_t frame = 0;
  uint64_t physicsStep = 0;
};

class Scheduler {
 public:
  explicit Scheduler(const SchedulerClock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Starts `task` for `owner` and runs it at once up to its first wait.
  void Start(const Behaviour* owner, Task task);
  // Ends every sequence of `owner` (a running one ends at its next wait).
  void StopAll(const Behaviour* owner);
  // Ends every sequence.
  void Clear();

  // The frame-loop phases.
  void ResumePhysicsStep();
  void ResumeFrame();
  void ResumeGameTime();
  void ResumeRealTime();

  size_t Count() const;
  size_t CountFor(const Behaviour* owner) const;

  // Real seconds until a sequence is due, game time going on at `timeScale` (0: standing still):
  // 0 when one waits for the next frame or is due, or for a physics step while game time goes on;
  // infinity when none waits on a clock that moves. A window at rest may sleep that long.
  double RealSecondsToNextWake(double timeScale = 0) const;

  // Called from Wait::await_suspend.
  void Suspend(SequenceState& s, coroutine_handle<> leaf, const WaitRequest& w);

 private:
  template <class Ready>
  void ResumeWhere(WaitKind kind, Ready ready);
  void Resume(SequenceState& s);
  void Destroy(SequenceState& s);
  void Compact();

  const SchedulerClock& clock_;
  std::vector<std::unique_ptr<SequenceState>> sequences_;  // in start order
  int resumeDepth_ = 0;
};

}  // namespace engine
