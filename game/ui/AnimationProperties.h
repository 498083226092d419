#pragma once
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

/// Duration and ease of one animation (set by the template).
struct AnimationProperties {
  float _duration = 0;
  engine::Ease _ease = engine::Ease::Linear;
  float _easeOvershoot = 1.7f;

  float Duration() const { return _duration; }
  engine::Ease Ease() const { return _ease; }
  float EaseOvershoot() const { return _easeOvershoot; }
};

/// How an animation loops and how long it waits before it starts (set by the template).
struct AnimationLoopProperties {
  int _loops = -1;  // endless
  engine::LoopType _type = engine::LoopType::Yoyo;
  float _delays = 0;

  int Loops() const { return _loops; }
  engine::LoopType Type() const { return _type; }
  float Delays() const { return _delays; }
};

}  // namespace game
