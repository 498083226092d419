#pragma once
// Timed routines as C++20 coroutines.  A component starts one with
// StartRoutine(Body()); the first step runs inside that call.  Each co_await
// suspends until its condition holds:
//   co_await WaitForSeconds(s);          game time (stops while the time scale is 0)
//   co_await WaitForSecondsRealtime(s);  real time
//   co_await Delay(ms);                  real time in milliseconds (for tasks)
//   co_await WaitUntil(pred);            checked once per frame, after Update
//   co_await NextFrame();                the next frame's routine pass
//   co_await EndOfFrame();               this frame, after LateUpdate
//   co_await handle;                     until another routine has finished
// A routine is owner-bound: once its owner's object is switched off or
// destroyed it is never resumed again (the step that is running completes).
// A task (StartTask) survives its owner being switched off and is only
// cancelled when the owner is destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Component;

enum class WaitKind { None, GameTime, RealTime, Until, NextFrame, EndOfFrame };

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;  // valid while ownerLife is alive
  /// The owner's life flag, held for as long as the routine is (it is read on
  /// every pass, and a flag is all it keeps).
  std::shared_ptr<ObjectLife> ownerLife;
  bool isTask = false;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  WaitKind wait = WaitKind::None;
  double until = 0;
  long frame = 0;
  std::function<bool()> predicate;
  std::exception_ptr error;
};

class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { state->error = std::current_exception(); }
  };

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  std::coroutine_handle<promise_type> h_;
};

/// A handle to a started routine; stop it through its owner or Stop().
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  /// True while the routine may still run a step.
  bool Running() const;
  void Stop();
  explicit operator bool() const { return Running(); }
  bool await_ready() const { return !Running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const {}

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
RoutineState& StateOf(std::coroutine_handle<Routine::promise_type> h);
void SetWait(RoutineState& s, WaitKind kind, double until);
}  // namespace detail

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// A real-time wait in milliseconds, the delayed task's wait.
struct Delay {
  double milliseconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
