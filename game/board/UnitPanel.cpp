#include "game/board/UnitPanel.h"

#include "engine/core/Enum.h"
#include "engine/di/Container.h"
#include "game/board/GroupManager.h"
#include "game/board/SlotManager.h"

namespace game {

void UnitPanel::Awake() {
  if (button) button->onClick.Subscribe(*this, [this] { Spawn(); });
}

void UnitPanel::Inject(engine::Container& c) {
  slotManager = c.Resolve<SlotManager>();
  groupManager = c.Resolve<GroupManager>();
}

void UnitPanel::Start() {
  if (text) text->text = std::string(engine::EnumName(unitType));
}

void UnitPanel::Spawn() {
  if (!slotManager || !groupManager || slotManager->EmptySlots().empty()) return;
  groupManager->CreateOpenedUnit(unitType);
}

}  // namespace game
