#pragma once
#include "game/ui/TweenAnimation.h"

namespace game {

/// Scales a transform from one size to another.
class ScaleAnimation : public CustomAnimation {
 public:
  engine::Ref<engine::Transform> _scalingTransform;
  engine::Vector3 _originScale{0, 0, 0};
  engine::Vector3 _targetScale{1, 1, 1};

  void Play(std::function<void()> callback) override { Play(_targetScale, std::move(callback)); }
  void Play(engine::Vector3 targetScale, std::function<void()> callback) override;
  void Stop() override { KillSequence(); }
};

}  // namespace game
