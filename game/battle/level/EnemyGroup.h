#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/physics/TriggerListener.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/level/IEnemyGroup.h"

namespace game {

class GameStateManager;
class UnitManager;

/// A band of enemies: the fighters below it when it is created.  It
/// registers with the battle registry, wakes all its members when one is hurt
/// or a fighter of the player's side enters its volume (not before the
/// attack starts), and reports its defeat once, when its last member dies.
class EnemyGroup : public engine::Component, public IEnemyGroup, public engine::TriggerListener {
 public:
  const std::vector<engine::Ref<IAlive>>& Enemys() const override { return enemys; }
  engine::Event<IEnemyGroup&>& GroupDefeated() override { return groupDefeated; }
  bool IsDefeated() const { return defeated; }

  /// Every member not attacking starts walking, unless the attack has not
  /// started yet.
  void MoveOnDamage();
  void OnTriggerEnter(engine::Collider& other) override;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;

 private:
  void RemoveEnemyFromList(IAlive& alive);

  struct Member {
    engine::Ref<IAlive> alive;
    engine::Connection dead;
  };
  engine::Ref<UnitManager> unitManager;
  engine::Ref<GameStateManager> stateManager;
  std::vector<engine::Ref<IAlive>> enemys;
  std::vector<Member> members;  // the living ones, with their death subscriptions
  engine::Event<IEnemyGroup&> groupDefeated;
  bool defeated = false;
};

}  // namespace game
