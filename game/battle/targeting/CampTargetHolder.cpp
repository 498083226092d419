/*
 * Walks up from its own object to the nearest camp boss and lets that camp's reveal stretch the
 * range.
 */
#include "game/battle/targeting/CampTargetHolder.h"

namespace game {

void CampTargetHolder::Awake() {
  UnitTargetHolder::Awake();
  for (engine::GameObject* g = &gameObject(); g; g = g->parent())
    if (auto* boss = g->GetComponent<IBoss>(); boss && boss->GetBossKind() == BossKind::Camp) {
      enemyCamp = boss;
      boss->Revealed().Subscribe(*this, [this](IAlive& b) { IncreaseColliderSize(b); });
      break;
    }
}

}  // namespace game
