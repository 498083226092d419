/*
 * Labels a button with its unit type and asks the group manager for such a unit on each click.
 */
#include "game/ui/UnitPanel.h"

#include "engine/core/Enum.h"
#include "game/board/GroupManager.h"
#include "game/board/SlotManager.h"

namespace game {

void UnitPanel::Awake() {
  if (button) button->onClick.Subscribe(*this, [this] { Spawn(); });
}

void UnitPanel::Start() {
  slotManager = SlotManager::Instance();
  groupManager = GroupManager::Instance();
  if (text) text->text = std::string(engine::EnumName(unitType));
}

void UnitPanel::Spawn() {
  // Empty slots are read at each press, since the board may have filled up meanwhile.
  if (!slotManager || !groupManager || slotManager->EmptySlots().empty()) return;
  groupManager->CreateOpenedUnit(unitType);
}

}  // namespace game
