#pragma once
#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"
#include "game/ui/AnimationProperties.h"

namespace game {

/// Base of the panel animations: owns one tween sequence, killed and rebuilt
/// at every play.
class TweenAnimation : public engine::Component {
 public:
  const engine::Sequence& Sequence() const { return sequence; }

 protected:
  /// Kills the current sequence (without completing it) and starts an empty one.
  void RecreateSequence();
  void KillSequence() { sequence.Kill(false); }
  void SetLoops(const AnimationLoopProperties& loops);
  void OnDestroy() override { KillSequence(); }

  engine::Sequence sequence;
};

/// An animation with template-set properties that may play itself when enabled.
class CustomAnimation : public TweenAnimation {
 public:
  AnimationProperties _properties;
  bool _playOnEnable = false;
  bool _loop = false;
  AnimationLoopProperties _loopProperties;

  const AnimationProperties& Properties() const { return _properties; }
  bool PlayOnEnable() const { return _playOnEnable; }
  bool Loop() const { return _loop; }
  const AnimationLoopProperties& LoopProperties() const { return _loopProperties; }

  /// Plays from the start; `callback` (may be empty) runs when it completes.
  virtual void Play(std::function<void()> callback) = 0;
  virtual void Play(engine::Vector3 _targetScale, std::function<void()> callback) = 0;
  /// Stops where it stands; the callback does not run.
  virtual void Stop() = 0;

 protected:
  void OnEnable() override {
    if (_playOnEnable) Play(nullptr);
  }
  /// The shared ending of a play: completion action, start delay, loops.
  void PostProcess(std::function<void()> callback);
};

}  // namespace game
