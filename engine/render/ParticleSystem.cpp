#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, bool childrenFirst, F&& action) {
  // Collected first: a stop action may switch off or destroy objects of the subtree.
  std::vector<Ref<ParticleSystem>> systems{Ref<ParticleSystem>(this)};
  if (withChildren)
    for (auto& child : gameObject().children())
      for (auto* ps : child->GetComponentsInChildren<ParticleSystem>(false)) systems.emplace_back(ps);
  if (childrenFirst) std::reverse(systems.begin(), systems.end());
  for (auto& ps : systems)
    if (ps) action(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, false, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
  // Deepest first, so a parent whose stop action switches the subtree off does
  // not cut its children's own stop actions.
  ForEachSystem(withChildren, true, [stopBehavior](ParticleSystem& ps) { ps.StopSelf(stopBehavior); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, false, [](ParticleSystem& ps) {
    // A stopped system must stay stopped: marked Paused, it would be resumed by the next Play
    // without a new startFrame_.
    if (ps.state_ == State::Playing) ps.state_ = State::Paused;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, false, [](ParticleSystem& ps) { ++ps.clearCount_; });
}

void ParticleSystem::PlaySelf() {
  if (!isActiveAndEnabled()) return;
  Engine::Current().WakeUpdate(*this);
  if (state_ == State::Paused) state_ = State::Playing;
  if (state_ == State::Playing) return;
  state_ = State::Playing;
  time_ = 0;
  startFrame_ = Engine::Current().frameCount();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior stopBehavior) {
  if (state_ == State::Stopped) return;
  // Set before the stop action runs, so an OnDisable or a Stop that the action brings about finds
  // the system stopped and does nothing more.
  state_ = State::Stopped;
  time_ = 0;
  if (stopBehavior == ParticleSystemStopBehavior::StopEmittingAndClear) ++clearCount_;
  RunStopAction();
}

void ParticleSystem::RunStopAction() {
  switch (stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      engine::Destroy(gameObject());
      break;
    case ParticleSystemStopAction::Callback:
      OnParticleSystemStopped.Invoke();
      break;
  }
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  time_ = 0;
  ++clearCount_;
}

void ParticleSystem::Update() {
  Engine& engine = Engine::Current();
  if (state_ != State::Playing) {
    // Stopped or paused: nothing to count until it plays again, which wakes it.
    engine.RestUpdate(*this);
    return;
  }
  if (engine.frameCount() == startFrame_) return;
  time_ += engine.deltaTime();
  const double cycle = std::max(0.0, static_cast<double>(duration));
  if (time_ < cycle) return;
  if (loop)
    time_ = cycle > 0 ? std::fmod(time_, cycle) : 0.0;
  else
    StopSelf(ParticleSystemStopBehavior::StopEmitting);
}

}  // namespace engine
