#include "game/battle/fighters/Disabler.h"

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"

namespace game {

void Disabler::Awake() {
  unit = gameObject().GetComponentInParent<IAlive>();
  if (IAlive* u = unit.get())
    deadConnection = u->DeadEvent().Subscribe(*this, [this](IAlive& alive) { StartCooldownRoutine(alive); });
  else
    engine::Debug::LogError(engine::Format("Disabler on '{0}': no fighter at or above it", gameObject().name()));
}

void Disabler::StartCooldownRoutine(IAlive&) {
  deadConnection.Disconnect();
  StartCooldownRoutine();
}

void Disabler::StartCooldownRoutine() {
  deadConnection.Disconnect();
  dueTimes.push_back(engine::Time::timeAsDouble() + COOLDOWN);
  if (!routine.Running()) routine = StartRoutine(Removal());
}

// One routine serves every start.  Starts made in the same frame fall due
// together and are all carried out, even though the first switches this
// object off (a wreck part switches itself off): each start removes once.
engine::Routine Disabler::Removal() {
  while (!dueTimes.empty()) {
    double wait = dueTimes.front() - engine::Time::timeAsDouble();
    if (wait > 0) co_await engine::WaitForSeconds{static_cast<float>(wait)};
    double now = engine::Time::timeAsDouble() + 1e-4;
    std::size_t due = 0;
    while (due < dueTimes.size() && dueTimes[due] <= now) ++due;
    if (due == 0) continue;
    dueTimes.erase(dueTimes.begin(), dueTimes.begin() + static_cast<std::ptrdiff_t>(due));
    for (std::size_t i = 0; i < due; ++i) Remove();
  }
}

void Disabler::Remove() {
  if (IAlive* u = unit.get()) u->SetSceneObject(nullptr);
  engine::Transform* target = unitTransform.get();
  if (!target) {
    engine::Debug::LogError(engine::Format("Disabler on '{0}': no unit transform; its own is used", gameObject().name()));
    target = &transform();
  }
  target->gameObject().SetActive(false);
  engine::ObjectPool::TakeObject(POOF_POOL, target->position());
}

}  // namespace game
