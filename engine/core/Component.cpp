/*
 * Connects a component to the running engine: enable changes go to Engine::Sync, and routines and
 * tasks go to Engine::StartRoutine, told apart by its last argument.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

Component::~Component() {
  MarkDead();
  if (registered_)
    if (auto* e = Engine::TryCurrent()) e->Unregister(*this);
}

bool Component::isActiveAndEnabled() const { return live_; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Outside the world only the flag changes; Sync reads it once the object enters.
  if (gameObject_ && gameObject_->inWorld())
    if (auto* e = Engine::TryCurrent()) e->Sync(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->inWorld() || !gameObject_->activeInHierarchy()) {
    Debug::LogError(Format("Routine couldn't be started because the game object '{0}' is inactive", name()));
    return {};
  }
  return Engine::Current().StartRoutine(*this, std::move(routine), false);
}

RoutineHandle Component::StartTask(Routine routine) {
  return Engine::Current().StartRoutine(*this, std::move(routine), true);
}

void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this, false); }

void Component::DelayCall(double milliseconds, std::function<void()> action) {
  struct Body {
    // Parameters are taken by value so that the coroutine frame owns them; DelayCall has returned
    // long before the action runs.
    static Routine Run(double ms, std::function<void()> a) {
      co_await Delay{ms};
      a();
    }
  };
  StartTask(Body::Run(milliseconds, std::move(action)));
}

}  // namespace engine
