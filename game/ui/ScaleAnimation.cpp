/*
 * Animates a transform from its origin scale to a target scale in the sequence inherited from
 * TweenAnimation, leaving the callback, delay and loops to PostProcess.
 */
#include "game/ui/ScaleAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void ScaleAnimation::Play(engine::Vector3 targetScale, std::function<void()> callback) {
  RecreateSequence();
  if (!_scalingTransform) {
    engine::Debug::LogError(engine::Format("ScaleAnimation on '{0}' has no transform", name()));
    return;
  }
  if (auto* group = _scalingTransform->gameObject().GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
  // Each play begins at the origin scale, so a replay does not continue from the size where the
  // killed tween stopped.
  _scalingTransform->SetLocalScale(_originScale);
  sequence.Append(engine::Tweens::Scale(*_scalingTransform, targetScale, _properties.Duration())
                      .SetEase(_properties.Ease(), _properties.EaseOvershoot()));
  PostProcess(std::move(callback));
}

}  // namespace game
