#pragma once
// Tweens, intervals and callbacks on one timeline, played as one tween with its
// own ease (Linear unless set), loops, update type and callbacks.  Build it
// before it starts (its first frame); a tween added here is driven by the
// sequence from then on.  Start values of the tweens inside are read when the
// sequence reaches them, so moves appended one after another chain.
#include <functional>
#include <memory>

#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

  /// At the end of the timeline.
  Sequence& Append(Tween tween);
  /// At the start of the last tween, interval or callback added.
  Sequence& Join(Tween tween);
  /// At `at` seconds.
  Sequence& Insert(float at, Tween tween);
  Sequence& AppendInterval(float seconds);
  /// Shifts everything added so far later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> action);
  Sequence& InsertCallback(float at, std::function<void()> action);

  // The tween settings again, returning the sequence so building chains on.
  Sequence& SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT) {
    Tween::SetEase(ease, overshoot);
    return *this;
  }
  Sequence& SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
  }
  Sequence& SetUpdate(bool ignoreTimeScale) {
    Tween::SetUpdate(ignoreTimeScale);
    return *this;
  }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
    Tween::SetLoops(loops, type);
    return *this;
  }
  Sequence& SetTarget(const Object& target) {
    Tween::SetTarget(target);
    return *this;
  }
  Sequence& OnStart(std::function<void()> action) {
    Tween::OnStart(std::move(action));
    return *this;
  }
  Sequence& OnUpdate(std::function<void()> action) {
    Tween::OnUpdate(std::move(action));
    return *this;
  }
  Sequence& OnComplete(std::function<void()> action) {
    Tween::OnComplete(std::move(action));
    return *this;
  }
  Sequence& OnKill(std::function<void()> action) {
    Tween::OnKill(std::move(action));
    return *this;
  }

 private:
  std::shared_ptr<detail::SequenceCore> Editable(const char* what) const;
};

}  // namespace engine
