#pragma once
// A particle effect as state for a front end to draw: whether it plays, emits
// or is paused, how far into its duration it is, and its emission settings.
// No particles are simulated here, so emitting and playing end together.
//
// Timing runs on game time in the component's Update, counted from the frame
// after Play.  A non-looping system stops by itself after `duration`; a
// looping one plays until stopped.  When a system stops (by itself or through
// Stop) its stopAction runs once.  Switching the object off stops the system
// quietly (no stop action); with playOnAwake it plays again when switched on.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"

namespace engine {

SF_ENUM(ParticleSystemStopAction, None = 0, Disable = 1, Destroy = 2, Callback = 3)
SF_ENUM(ParticleSystemStopBehavior, StopEmittingAndClear = 0, StopEmitting = 1)

class ParticleSystem : public Component {
 public:
  struct MainModule {
    Vector4 startColor{1, 1, 1, 1};  // r, g, b, a
    float startSize = 1;
  };
  struct EmissionModule {
    float rateOverTime = 10;  // particles per second
  };

  /// Seconds of game time per cycle; a negative value counts as 0.
  float duration = 5;
  bool loop = true;
  /// Plays each time the system is switched on.
  bool playOnAwake = true;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  MainModule main;
  EmissionModule emission;
  /// Raised once each time the system stops, when stopAction is Callback.
  Event<> OnParticleSystemStopped;

  /// Starts from the beginning, or resumes a paused system; a playing one goes
  /// on.  Systems that are switched off do not play.  With children, also the
  /// systems of the active objects below this one.
  void Play(bool withChildren = true);
  /// Stops and runs the stop action (nothing for a system already stopped);
  /// children stop before their parents.
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
  /// Holds the system where it is; Play resumes.
  void Pause(bool withChildren = true);
  /// Drops the particles already emitted (the front end watches clearCount).
  void Clear(bool withChildren = true);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing; }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(time_); }
  std::uint32_t clearCount() const { return clearCount_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEachSystem(bool withChildren, bool childrenFirst, F&& action);
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior stopBehavior);
  void RunStopAction();

  State state_ = State::Stopped;
  double time_ = 0;
  long startFrame_ = -1;
  std::uint32_t clearCount_ = 0;
};

}  // namespace engine
