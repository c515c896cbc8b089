#include "engine/core/Sequence.h"

#include "engine/core/Scheduler.h"

namespace engine {

// A task hands the sequence to its parent or child by naming the new leaf and suspending; the
// scheduler resumes that leaf at once. Returning the next handle from await_suspend would need tail
// calls, which not every WebAssembly engine has.

void Task::promise_type::FinalAwaiter::await_suspend(coroutine_handle<promise_type> h) noexcept {
  SequenceState* s = h.promise().state;
  if (!s) return;
  if (h.promise().continuation) {
    s->leaf = h.promise().continuation;
    s->handOff = true;
  } else {
    s->finished = true;
  }
}

void Task::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (!child.state) return;
  child.state->leaf = h_;
  child.state->handOff = true;
}

void Task::await_resume() {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void Wait::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = h.promise().state;
  if (s && s->scheduler) s->scheduler->Suspend(*s, h, request);
}

}  // namespace engine
