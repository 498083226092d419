#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/log/Debug.h"

namespace engine::detail {

bool TweenCore::TargetAlive() const {
  if (!hasTarget) return true;
  auto life = target.lock();
  return life && life->alive;
}

bool TweenCore::IsTargetedAt(const Object& object) const {
  if (!hasTarget) return false;
  auto life = target.lock();
  return life && life->alive && life == object.life();
}

double TweenCore::TotalDuration() const {
  // Tested before the loop count, so an endless tween of zero length has a total of 0 and
  // completes instead of running forever.
  if (duration <= 0) return 0;
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

int TweenCore::CompletedLoops() const {
  if (duration <= 0) return started ? std::max(loops, 1) : 0;
  // In doubles 0.3 / 0.1 comes out just under 3; the epsilon makes it count as three loops, not
  // two.
  double k = std::floor(elapsed / duration + TWEEN_EPSILON);
  // Capped one below INT_MAX so that Finish can add 1 without overflow.
  int done = static_cast<int>(std::min(k, static_cast<double>(INT_MAX - 1)));
  return loops >= 0 ? std::min(done, loops) : done;
}

TweenCore::Place TweenCore::Locate(double time) const {
  if (duration <= 0) {
    int last = std::max(loops, 1) - 1;
    return {last, 1.0, LoopRunsForward(last)};
  }
  // The end belongs to the last loop: with a duration of 2 and 3 loops, time 6 gives loop 2 at
  // fraction 1, where the division below would give loop 3 at fraction 0.
  if (loops >= 0 && time >= TotalDuration()) {
    int last = std::max(loops, 1) - 1;
    return {last, 1.0, LoopRunsForward(last)};
  }
  time = std::max(time, 0.0);
  double k = std::floor(time / duration);
  if (k > INT_MAX - 1) k = INT_MAX - 1;
  int loop = static_cast<int>(k);
  double fraction = std::clamp((time - k * duration) / duration, 0.0, 1.0);
  return {loop, fraction, LoopRunsForward(loop)};
}

bool TweenCore::Fire(std::function<void()> TweenCore::*slot) {
  auto& action = this->*slot;
  if (!action) return !killed;
  if (!TargetAlive()) {
    Kill(true);
    return false;
  }
  auto keep = shared_from_this();
  // Moved out while it runs, so the callback may replace itself safely.
  auto running = std::move(action);
  // A moved-from std::function has no guaranteed state; emptying it lets the test after the call
  // tell whether the callback installed a successor.
  action = nullptr;
  try {
    running();
  } catch (const std::exception& e) {
    Debug::LogError(Format("Tween callback failed: {0}", e.what()));
  } catch (...) {
    Debug::LogError("Tween callback failed");
  }
  // Put back for the next use, since OnUpdate runs after every step; a replacement set during the
  // call wins.
  if (!(this->*slot)) this->*slot = std::move(running);
  return !killed;
}

void TweenCore::Kill(bool silent) {
  if (killed) return;
  // Set before any other code runs, so a Kill called again from a child or from OnKill returns at
  // once.
  killed = true;
  auto keep = shared_from_this();
  KillChildren(silent);
  if (!silent) Fire(&TweenCore::onKill);
}

void TweenCore::Failed(const char* what) {
  if (what)
    Debug::LogError(Format("Tween failed: {0}; killed", what));
  else
    Debug::LogError("Tween failed; killed");
  Kill(true);
}

std::shared_ptr<TweenCore> TweenCore::Root() {
  auto node = shared_from_this();
  while (auto up = node->parent.lock()) node = up;
  return node;
}

void TweenCore::Step(double dt) {
  if (killed || paused || nested) return;
  auto keep = shared_from_this();
  if (!TargetAlive()) {
    Kill(true);
    return;
  }
  if (!started) {
    waited += dt;
    if (waited < delay - TWEEN_EPSILON) return;
    // The part of the frame beyond the delay is played at once: with a delay of 1, 0.98 waited and
    // a step of 0.05, the tween starts 0.03 in.
    dt = std::max(0.0, waited - delay);
    waited = delay;
    started = true;
    Startup();
    if (!Fire(&TweenCore::onStart)) return;
  }
  const double total = TotalDuration();
  elapsed += dt;
  const bool done = elapsed >= total - TWEEN_EPSILON;
  // Snaps to the exact total, so the last Render shows the end and not a point just before or past
  // it.
  if (done) elapsed = total;
  Render(elapsed, false);
  if (killed) return;
  if (!Fire(&TweenCore::onUpdate)) return;
  if (!done || finishing) return;
  finishing = true;
  if (!Fire(&TweenCore::onComplete)) return;
  Kill(false);
}

void TweenCore::DriveNested(double localTime, bool quiet) {
  if (killed) return;
  auto keep = shared_from_this();
  if (!TargetAlive()) {
    Kill(true);
    return;
  }
  if (!started) {
    if (localTime < delay - TWEEN_EPSILON) return;
    started = true;
    Startup();
    if (!quiet && !Fire(&TweenCore::onStart)) return;
  }
  const double total = TotalDuration();
  // A child with a 0.5 s delay and a length of 2 is at 1 for a local time of 1.5, and stays at 2
  // from 2.5 on.
  const double inner = std::clamp(localTime - delay, 0.0, total);
  elapsed = inner;
  Render(inner, quiet);
  if (killed) return;
  if (!quiet && !Fire(&TweenCore::onUpdate)) return;
  const bool atEnd = inner >= total - TWEEN_EPSILON;
  // OnComplete fires on arrival only, not on each later step at the end. Moving back clears the
  // flag, so it can fire again in the sequence's next loop.
  if (atEnd && !reachedEnd) {
    reachedEnd = true;
    if (!quiet) Fire(&TweenCore::onComplete);
  } else if (!atEnd) {
    reachedEnd = false;
  }
}

void TweenCore::Finish() {
  if (killed || finishing) return;
  auto keep = shared_from_this();
  if (!TargetAlive()) {
    Kill(true);
    return;
  }
  // Set before any callback runs, so a Complete from within OnStart or OnComplete does not enter a
  // second time.
  finishing = true;
  if (!started) {
    started = true;
    waited = delay;
    Startup();
    if (!Fire(&TweenCore::onStart)) return;
  }
  // An endless tween ends with the loop it is in.
  if (loops < 0) loops = CompletedLoops() + 1;
  // Finite by now even for an endless tween: one of 2 s per loop at 5 s has two loops done, gets
  // loops = 3 and jumps to 6.
  elapsed = TotalDuration();
  Render(elapsed, true);
  if (killed) return;
  if (!Fire(&TweenCore::onComplete)) return;
  Kill(false);
}

}  // namespace engine::detail
