#include "game/battle/targeting/UnitTargetHolder.h"

#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "game/battle/fighters/Model.h"
#include "game/battle/fighters/UnitManager.h"

namespace game {

void UnitTargetHolder::InitTrigger() {
  // Range leaves out its upper bound, so an attack distance of 20 gives 18, 19, 20 or 21.
  if (Model* m = model.get())
    radius = static_cast<float>(m->GetUnitData().attackDistance +
                                engine::Random::Range(RADIUS_SPREAD_MIN, RADIUS_SPREAD_MAX_EXCLUSIVE));
  else
    engine::Debug::LogError(engine::Format("Target holder on '{0}': no model at or above it; the range stays {1}",
                                           gameObject().name(), radius));
  triggerCollider = GetComponent<engine::BoxCollider>();
  if (engine::BoxCollider* box = triggerCollider.get()) box->isTrigger = true;
}

void UnitTargetHolder::AddTargets() {
  UnitManager* registry = unitManager.get();
  if (!registry) return;
  const auto& list = CurrentFractionSide() == FractionSide::Enemy ? registry->SupportUnits() : registry->EnemyUnits();
  for (const auto& entry : list)
    if (IAlive* a = entry.get()) SubsrideTarget(*a);
}

void UnitTargetHolder::IncreaseColliderSize(IAlive&) {
  radius *= BOSS_STRETCH;
  if (engine::BoxCollider* box = triggerCollider.get()) box->size.z *= BOSS_STRETCH;
}

}  // namespace game
