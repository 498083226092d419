#include "game/ui/FadeAnimation.h"

#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"

namespace game {

void FadeAnimation::Play(std::function<void()> callback) {
  RecreateSequence();
  if (!_fadeGroup) {
    engine::Debug::LogError(engine::Format("FadeAnimation on '{0}' has no canvas group", name()));
    // Nothing to fade, but whoever waits for the end (a hide switching its
    // content off) still gets it.
    if (callback) callback();
    return;
  }
  _fadeGroup->SetAlpha(_originFade);
  sequence.Append(engine::Tweens::Fade(*_fadeGroup, _targetFade, _properties.Duration())
                      .SetEase(_properties.Ease(), _properties.EaseOvershoot()));
  PostProcess(std::move(callback));
}

void FadeAnimation::Play(engine::Vector3, std::function<void()>) {
  engine::Debug::LogError("FadeAnimation cannot play to a target scale (not implemented)");
}

}  // namespace game
