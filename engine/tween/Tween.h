#pragma once
// A handle to a running tween.  Handles are cheap to copy and never keep a
// tween alive: once it is killed (or completes) the handle answers
// IsActive() == false and every call on it does nothing.  Tweens are made by
// the factories in engine/tween/Tweens.h.
//
// Settings chain: Tweens::Fade(group, 0, 0.3f).SetDelay(1).SetEase(Ease::InQuad).
// A tween added to a Sequence is driven by it: its timing is fixed from then on
// and Kill / Complete / Pause / Play on it are refused (control the sequence).
#include <functional>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

SF_ENUM(LoopType, Restart, Yoyo, Incremental)

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core);

  /// Not yet killed or completed.
  bool IsActive() const;
  /// Active and not paused (for a tween in a sequence: the sequence's state).
  bool IsPlaying() const;

  Tween& SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
  /// Before the tween has started only.
  Tween& SetDelay(float seconds);
  /// True: advance by real time, so the tween runs while the game is paused.
  Tween& SetUpdate(bool ignoreTimeScale);
  /// -1 loops forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Binds the tween to an object: it dies silently with it, and KillTweensOf finds it.
  Tween& SetTarget(const Object& target);
  /// The end value is an offset from the start value.  Before the tween has started only.
  Tween& SetRelative(bool relative = true);
  /// Once, when the start values are read (after the delay).
  Tween& OnStart(std::function<void()> action);
  /// After each step that changed the values.
  Tween& OnUpdate(std::function<void()> action);
  Tween& OnComplete(std::function<void()> action);
  /// When it goes away for any reason but its target's destruction.
  Tween& OnKill(std::function<void()> action);

  /// With complete: jump to the end, run OnComplete, then kill.
  void Kill(bool complete = false);
  /// Jumps to the end (an endless tween: to the end of its current loop), runs
  /// OnComplete and kills it.  A sequence's inner callbacks are skipped.
  void Complete();
  void Pause();
  void Play();

  /// Seconds played, the delay not counted; without includeLoops, within the current loop.
  float Elapsed(bool includeLoops = true) const;
  /// One loop, or all of them (infinity for an endless tween); the delay not counted.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

  /// Same tween (two empty handles are equal; a dead one equals nothing live).
  bool operator==(const Tween& other) const;

 protected:
  /// The tween, or null once it is gone.
  std::shared_ptr<detail::TweenCore> Live() const;
  std::weak_ptr<detail::TweenCore> core_;

 private:
  friend class Sequence;
};

}  // namespace engine
