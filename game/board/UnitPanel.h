#pragma once
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"

namespace game {

class GroupManager;
class SlotManager;

/// One button of the developer unit selector: a level-1 squad of its type in
/// a random empty cell, nothing on a full board.
class UnitPanel : public engine::Component {
 public:
  // Set by the scene builder.
  UnitType unitType = UnitType::Rifleman;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;

  void Spawn();

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<SlotManager> slotManager;
  engine::Ref<GroupManager> groupManager;
};

}  // namespace game
