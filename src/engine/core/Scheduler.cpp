#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

Scheduler::~Scheduler() {
  Clear();
}

void Scheduler::Start(const Behaviour* owner, Task task) {
  Task::Handle h = task.Release();
  if (!h) return;
  auto state = std::make_unique<SequenceState>();
  state->scheduler = this;
  state->owner = owner;
  state->root = h;
  state->leaf = h;
  h.promise().state = state.get();
  SequenceState& s = *state;
  // Listed before its first run, so a StopAll or Count made inside the task already sees it. The
  // reference s survives growth of the vector because each state has its own heap block.
  sequences_.push_back(std::move(state));
  Resume(s);
}

void Scheduler::Suspend(SequenceState& s, coroutine_handle<> leaf, const WaitRequest& w) {
  s.leaf = leaf;
  s.kind = w.kind;
  switch (w.kind) {
    case WaitKind::GameTime:
      s.wakeAt = clock_.gameTime + w.seconds;
      break;
    case WaitKind::RealTime:
      s.wakeAt = clock_.realTime + w.seconds;
      break;
    case WaitKind::PhysicsStep:
      s.registeredIn = clock_.physicsStep;
      break;
    case WaitKind::Frame:
      s.registeredIn = clock_.frame;
      break;
    case WaitKind::None:
      break;
  }
}

void Scheduler::Resume(SequenceState& s) {
  if (s.killed || s.finished) return;
  s.kind = WaitKind::None;
  s.running = true;
  ++resumeDepth_;
  // Each hand-off between parent and child returns here first, so the call stack does not grow
  // with the number of tasks awaited.
  do {
    s.handOff = false;
    s.leaf.resume();
  } while (s.handOff);
  --resumeDepth_;
  s.running = false;
  if (s.finished || s.killed) {
    std::exception_ptr error;
    // Copied out before Destroy, which frees the frame holding the error.
    if (s.finished && s.root) error = Task::Handle::from_address(s.root.address()).promise().error;
    Destroy(s);
    // A fault inside a sequence is a fault of the game: let it reach the frame loop.
    if (error) std::rethrow_exception(error);
  }
}

void Scheduler::Destroy(SequenceState& s) {
  if (s.root) {
    s.root.destroy();
    s.root = {};
  }
  s.leaf = {};
  s.killed = true;
}

void Scheduler::StopAll(const Behaviour* owner) {
  for (auto& s : sequences_) {
    if (s->owner != owner || s->killed) continue;
    s->killed = true;
    if (!s->running) Destroy(*s);
  }
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::Clear() {
  for (auto& s : sequences_) {
    s->killed = true;
    if (!s->running) Destroy(*s);
  }
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::Compact() {
  // A killed sequence that is still running keeps its root and so stays listed until Resume
  // destroys it.
  std::erase_if(sequences_, [](const std::unique_ptr<SequenceState>& s) { return !s->root; });
}

template <class Ready>
void Scheduler::ResumeWhere(WaitKind kind, Ready ready) {
  // Only sequences already waiting when the phase began take part; ones started or re-suspended
  // during it wait for the next occasion. Indices stay valid: removal happens after the pass.
  const size_t n = sequences_.size();
  std::vector<SequenceState*> due;
  for (size_t i = 0; i < n; ++i) {
    SequenceState& s = *sequences_[i];
    if (!s.killed && !s.running && s.kind == kind && ready(s)) due.push_back(&s);
  }
  // Raised for the whole pass, so a StopAll from one sequence cannot free states that due still
  // points to. Resume skips those killed meanwhile.
  ++resumeDepth_;
  for (SequenceState* s : due) Resume(*s);
  --resumeDepth_;
  if (resumeDepth_ == 0) Compact();
}

void Scheduler::ResumePhysicsStep() {
  // A wait begun in step 7 is due only once the counter reads 8.
  ResumeWhere(WaitKind::PhysicsStep,
              [this](const SequenceState& s) { return s.registeredIn < clock_.physicsStep; });
}
void Scheduler::ResumeFrame() {
  ResumeWhere(WaitKind::Frame,
              [this](const SequenceState& s) { return s.registeredIn < clock_.frame; });
}
void Scheduler::ResumeGameTime() {
  // A 0.5 s wait begun at 10.0 has wakeAt 10.5; the small tolerance keeps rounding in the summed
  // frame times from costing another frame.
  ResumeWhere(WaitKind::GameTime,
              [this](const SequenceState& s) { return clock_.gameTime >= s.wakeAt - 1e-9; });
}
void Scheduler::ResumeRealTime() {
  ResumeWhere(WaitKind::RealTime,
              [this](const SequenceState& s) { return clock_.realTime >= s.wakeAt - 1e-9; });
}

double Scheduler::RealSecondsToNextWake(double timeScale) const {
  double soonest = std::numeric_limits<double>::infinity();
  const bool gameTimeMoves = timeScale > 0;
  for (const auto& s : sequences_) {
    if (s->killed || s->finished) continue;
    if (s->kind == WaitKind::Frame || s->kind == WaitKind::None || s->handOff) return 0;
    if (s->kind == WaitKind::PhysicsStep && gameTimeMoves) return 0;
    if (s->kind == WaitKind::RealTime)
      soonest = std::min(soonest, std::max(0.0, s->wakeAt - clock_.realTime));
    if (s->kind == WaitKind::GameTime && gameTimeMoves)
      soonest = std::min(soonest, std::max(0.0, (s->wakeAt - clock_.gameTime) / timeScale));
  }
  return soonest;
}

size_t Scheduler::Count() const {
  return std::count_if(sequences_.begin(), sequences_.end(),
                       [](const auto& s) { return !s->killed; });
}
size_t Scheduler::CountFor(const Behaviour* owner) const {
  return std::count_if(sequences_.begin(), sequences_.end(),
                       [owner](const auto& s) { return !s->killed && s->owner == owner; });
}

}  // namespace engine
