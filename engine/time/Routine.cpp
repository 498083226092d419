/*
 * Fills in the waiting side of coroutine suspension: each await_suspend records in the awaiting
 * routine's RoutineState what it waits for, and resumes nothing itself. Time waits store an
 * absolute deadline, while conditions and awaited handles store a predicate. Handles hold weak
 * references, so a routine whose state is gone counts as over.
 */
#include "engine/time/Routine.h"

#include "engine/core/Engine.h"

namespace engine {

namespace detail {
RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h) { return *h.promise().state; }
void SetWait(RoutineState& s, WaitKind kind, double until) {
  s.wait = kind;
  s.until = until;
  s.frame = Engine::Current().frameCount();
}
}  // namespace detail

bool RoutineHandle::Running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopped;
}

void RoutineHandle::Stop() {
  // Only sets a flag; the coroutine frame is not destroyed here, so a routine may stop itself in
  // mid-step.
  if (auto s = state_.lock()) s->stopped = true;
}

void RoutineHandle::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Copies the weak reference, since this handle may be gone before the predicate runs; a strong
  // one would keep the target's state alive.
  auto target = state_;
  auto& s = detail::StateOf(h);
  detail::SetWait(s, WaitKind::Until, 0);
  s.predicate = [target] {
    auto t = target.lock();
    return !t || t->finished || t->stopped;
  };
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(detail::StateOf(h), WaitKind::GameTime, Engine::Current().time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(detail::StateOf(h), WaitKind::RealTime, Engine::Current().realtime() + seconds);
}

void Delay::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(detail::StateOf(h), WaitKind::RealTime, Engine::Current().realtime() + milliseconds / 1000.0);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& s = detail::StateOf(h);
  detail::SetWait(s, WaitKind::Until, 0);
  s.predicate = predicate;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(detail::StateOf(h), WaitKind::NextFrame, 0);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  detail::SetWait(detail::StateOf(h), WaitKind::EndOfFrame, 0);
}

}  // namespace engine
