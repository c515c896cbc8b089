#include "engine/core/Sequence.h"

#include "engine/core/Scheduler.h"

namespace engine {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    // Hand the sequence back to the awaiting parent.
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  if (p.state) p.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Task::await_suspend(Handle parent) noexcept {
  auto& child = h_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = h_;
  return h_;
}

void Task::await_resume() {
  if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

void Wait::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = h.promise().state;
  if (s && s->scheduler) s->scheduler->Suspend(*s, h, request);
}

}  // namespace engine
