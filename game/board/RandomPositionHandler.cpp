#include "game/board/RandomPositionHandler.h"

#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Debug.h"
#include "engine/resources/Templates.h"
#include "game/battle/fighters/BaseUnit.h"
#include "game/battle/fighters/CharacterMovement.h"
#include "game/board/UnitGroup.h"

namespace game {

void RandomPositionHandler::Awake() { unitGroup = GetComponent<UnitGroup>(); }

// Runs after the squad's own start, which creates its units.
void RandomPositionHandler::Start() {
  const UnitGroup* group = unitGroup.get();
  if (!group) {
    engine::Debug::LogError(engine::Format("RandomPositionHandler on '{0}': no squad on the object", gameObject().name()));
    return;
  }
  for (const auto& unit : group->Units()) {
    BaseUnit* u = unit.get();
    if (!u) continue;
    engine::GameObject* point = gameObject().scene()->container().InstantiateTemplate(
        positionTemplate, &transform(), transform().position(), transform().rotation());
    if (!point) {
      engine::Debug::LogError(engine::Format("RandomPositionHandler on '{0}': no template '{1}'", gameObject().name(),
                                             positionTemplate));
      return;
    }
    if (CharacterMovement* movement = u->GetCharacterMovement()) movement->SetTarget(&point->transform());
  }
}

}  // namespace game
