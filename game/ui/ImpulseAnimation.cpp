/*
 * Pulses a transform with two tweens in one sequence, up to the enlarged scale and back. Both take
 * the full duration, so 0.2 s makes a 0.4 s pulse.
 */
#include "game/ui/ImpulseAnimation.h"

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"

namespace game {

void ImpulseAnimation::Awake() {
  // Taken once here, so a pulse that interrupts another still ends at the resting scale, not a
  // half-grown one.
  if (_animatingTransform) _originScale = _animatingTransform->localScale();
}

void ImpulseAnimation::Play(std::function<void()> onComplete) {
  RecreateSequence();
  if (!_animatingTransform) {
    engine::Debug::LogError(engine::Format("ImpulseAnimation on '{0}' has no transform", name()));
    return;
  }
  auto& t = *_animatingTransform;
  sequence.Append(
      engine::Tweens::Scale(t, _originScale * _scaleMultiply, _animation.Duration()).SetEase(_animation.Ease()));
  sequence.Append(engine::Tweens::Scale(t, _originScale, _animation.Duration()).SetEase(_animation.Ease()));
  if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void ImpulseAnimation::Play(engine::Vector3, std::function<void()>) {
  engine::Debug::LogError("ImpulseAnimation cannot play to a target scale (not implemented)");
}

}  // namespace game
