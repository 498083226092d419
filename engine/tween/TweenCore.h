#pragma once
// What a Tween handle points at.  Internal to the tween module: game code uses
// Tween, Sequence and Tweens.
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

/// Slack for sums of frame deltas that land a hair short of a duration.
inline constexpr double TWEEN_EPSILON = 1e-6;

class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  virtual ~TweenCore() = default;

  // --- settings ---
  double duration = 0;
  double delay = 0;
  Ease ease = Ease::OutQuad;
  float overshoot = DEFAULT_OVERSHOOT;
  bool ignoreTimeScale = false;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool hasTarget = false;
  std::weak_ptr<ObjectLife> target;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // --- state ---
  bool killed = false;
  bool paused = false;
  bool started = false;     // start values read
  bool nested = false;      // driven by a sequence
  bool finishing = false;   // its completion is under way
  bool reachedEnd = false;  // nested: sits at the end of its own timeline
  double waited = 0;        // delay passed
  double elapsed = 0;       // own timeline, delay excluded
  int outerIncrements = 0;  // loops completed by incremental sequences around it
  std::weak_ptr<TweenCore> parent;

  bool TargetAlive() const;
  bool IsTargetedAt(const Object& object) const;
  /// All loops (infinity when endless); 0 for a zero-length tween whatever its loops.
  double TotalDuration() const;
  /// Length on a parent sequence's timeline.
  double Span() const { return delay + TotalDuration(); }
  int CompletedLoops() const;
  bool LoopRunsForward(int loop) const { return !(loopType == LoopType::Yoyo && loop % 2 == 1); }

  struct Place {
    int loop;
    double fraction;  // within the loop, in playing order
    bool forward;
  };
  Place Locate(double time) const;

  /// One frame on its own (not in a sequence).
  void Step(double dt);
  /// Moved by a parent sequence to `localTime` on the parent's clock (delay included).
  void DriveNested(double localTime, bool quiet);
  /// Jumps to the end, runs OnComplete, kills.
  void Finish();
  /// Silent: no OnKill (the target is gone).
  void Kill(bool silent);
  /// Runs a callback unless the target is gone (then the tween dies silently);
  /// false if the tween is dead afterwards.
  bool Fire(std::function<void()> TweenCore::*slot);
  /// Runs `f`; anything it throws (from game getters, setters, callbacks) is
  /// logged and kills the tween silently.
  template <class F>
  void RunGuarded(F&& f) {
    auto keep = shared_from_this();
    try {
      f();
    } catch (const std::exception& e) {
      Failed(e.what());
    } catch (...) {
      Failed(nullptr);
    }
  }
  /// The outermost sequence holding this one (itself when not nested).
  std::shared_ptr<TweenCore> Root();

  /// Reads the start values.
  virtual void Startup() {}
  /// Told by an incremental sequence how many of its loops lie behind: the
  /// tween then plays shifted by that many of its own whole changes.
  virtual void SetOuterIncrements(int n) { outerIncrements = n; }
  /// Shows the state at `time` on its own timeline; quiet skips inner callbacks.
  virtual void Render(double time, bool quiet) = 0;

 protected:
  virtual void KillChildren(bool /*silent*/) {}

 private:
  /// Logs a failure of a guarded run (`what` null when the error says nothing)
  /// and kills the tween silently.
  void Failed(const char* what);
};

/// A tween with nothing to move: a timed callback.
class IdleTween : public TweenCore {
 public:
  void Render(double, bool) override {}
};

}  // namespace engine::detail
