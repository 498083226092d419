#include "game/battle/targeting/PlayerTargetHolder.h"

#include "engine/log/Debug.h"
#include "game/battle/fighters/Model.h"
#include "game/battle/fighters/UnitManager.h"

namespace game {

void PlayerTargetHolder::InitTrigger() {
  if (Model* m = model.get())
    radius = static_cast<float>(m->GetUnitData().attackDistance);
  else
    engine::Debug::LogError(engine::Format("Target holder on '{0}': no model at or above it; the range stays {1}",
                                           gameObject().name(), radius));
  triggerCollider = GetComponent<engine::SphereCollider>();
  if (engine::SphereCollider* sphere = triggerCollider.get()) sphere->isTrigger = true;
}

void PlayerTargetHolder::AddTargets() {
  UnitManager* registry = unitManager.get();
  if (!registry) return;
  for (const auto& entry : registry->EnemyUnits())
    if (IAlive* a = entry.get()) SubsrideTarget(*a);
}

}  // namespace game
