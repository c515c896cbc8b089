#pragma once
// Timed sequences: a behaviour's routine of steps separated by waits, written as C++20 coroutines.
//
//   Task Blink() {
//     for (int i = 0; i < 12; ++i) {
//       renderer->enabled = false;
//       co_await WaitGame(0.05f);
//       ...
//     }
//   }
//
// A sequence is started with Behaviour::StartSequence, which runs it at once up to its first wait.
// Every wait names its clock: game time (stands still while the time scale is 0), real time, the
// next physics step, or one frame. A sequence may also `co_await` another Task, which runs as part
// of it. Sequences belong to their behaviour and end when it stops them, when its object is
// destroyed, or when the scene unloads.
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

class Scheduler;
struct SequenceState;

class Task {
 public:
  struct promise_type {
    SequenceState* state = nullptr;   // the running sequence this frame belongs to
    coroutine_handle<> continuation;  // the awaiting parent, for nested tasks
    std::exception_ptr error;

    Task get_return_object() { return Task(coroutine_handle<promise_type>::from_promise(*this)); }
    suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }

  Handle Release() { return std::exchange(h_, {}); }

  // Awaiting a task runs it as a part of the current sequence.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  void await_suspend(Handle parent) noexcept;
  void await_resume();

 private:
  Handle h_;
};

enum class WaitKind : uint8_t { None, GameTime, RealTime, PhysicsStep, Frame };

// What a suspended sequence waits for.
struct WaitRequest {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
};

// The awaitable of the four waits.
struct Wait {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (real time multiplied by the time scale).
inline Wait WaitGame(float seconds) {
  return Wait{{WaitKind::GameTime, seconds}};
}
// Waits `seconds` of real time; runs on while the game is paused.
inline Wait WaitReal(float seconds) {
  return Wait{{WaitKind::RealTime, seconds}};
}
// Resumes right after the next physics step (and its contact handlers).
inline Wait NextPhysicsStep() {
  return Wait{{WaitKind::PhysicsStep, 0}};
}
// Resumes in the next frame, after the per-frame steps.
inline Wait NextFrame() {
  return Wait{{WaitKind::Frame, 0}};
}

}  // namespace engine
