/*
 * Makes a formation point for each unit of the squad on the same object and sets it as that unit's
 * movement target. Awake finds the squad and Start reads its units once.
 */
#include "game/battle/RandomPositionHandler.h"

#include "engine/log/Debug.h"
#include "engine/resources/Templates.h"
#include "game/battle/BaseUnit.h"
#include "game/battle/CharacterMovement.h"
#include "game/board/UnitGroup.h"

namespace game {

void RandomPositionHandler::Awake() { unitGroup = GetComponent<UnitGroup>(); }

void RandomPositionHandler::Start() {
  const UnitGroup* group = unitGroup.get();
  if (!group) {
    engine::Debug::LogError(engine::Format("RandomPositionHandler on '{0}': no squad on the object", gameObject().name()));
    return;
  }
  for (const auto& unit : group->Units()) {
    BaseUnit* u = unit.get();
    if (!u) continue;
    engine::GameObject* point =
        engine::Instantiate(positionTemplate, &transform(), transform().position(), transform().rotation());
    // Every unit uses the same template, so one failure ends the loop.
    if (!point) return;
    if (CharacterMovement* movement = u->GetCharacterMovement()) movement->SetTarget(&point->transform());
  }
}

}  // namespace game
