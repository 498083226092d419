#pragma once
#include "game/ui/TweenAnimation.h"

namespace game {

/// Scales a transform by a factor and back; never delayed or looped.
class ImpulseAnimation : public CustomAnimation {
 public:
  engine::Ref<engine::Transform> _animatingTransform;
  float _scaleMultiply = 1.2f;
  AnimationProperties _animation;

  void Play(std::function<void()> callback) override;
  void Play(engine::Vector3 _targetScale, std::function<void()> callback) override;
  void Stop() override { KillSequence(); }

 protected:
  void Awake() override;

 private:
  engine::Vector3 _originScale{1, 1, 1};
};

}  // namespace game
