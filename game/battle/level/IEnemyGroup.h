#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/battle/fighters/IAlive.h"

namespace game {

/// What the unit registry needs of an enemy group: its members when it
/// registers and its defeat.  The enemy group component implements it.
class IEnemyGroup {
 public:
  virtual ~IEnemyGroup() = default;
  virtual const std::vector<engine::Ref<IAlive>>& Enemys() const = 0;
  /// Raised with the group when its last member has died.
  virtual engine::Event<IEnemyGroup&>& GroupDefeated() = 0;
};

}  // namespace game
