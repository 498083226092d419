#pragma once
#include "engine/ui/CanvasGroup.h"
#include "game/ui/TweenAnimation.h"

namespace game {

/// Fades a canvas group from one alpha to another.
class FadeAnimation : public CustomAnimation {
 public:
  engine::Ref<engine::CanvasGroup> _fadeGroup;
  float _originFade = 0;
  float _targetFade = 1;

  void Play(std::function<void()> callback) override;
  void Play(engine::Vector3 _targetScale, std::function<void()> callback) override;
  void Stop() override { KillSequence(); }
};

}  // namespace game
