#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/level/IEnemyGroup.h"
#include "game/core/Singleton.h"
#include "game/data/UnitGroupSO.h"

namespace game {

class GameStateManager;

/// The battle's registry: the player's fighters and the enemies, the level's
/// enemy groups (victory when the last one falls), the switch-off of the
/// player's squads on a failure, and the unit and squad template tables.
class UnitManager : public Singleton<UnitManager> {
 public:
  // Content: template names indexed by UnitType value - 1 (Rifleman first).
  std::vector<std::string> units;
  std::vector<std::string> groups;

  /// The player's living fighters, the player's vehicle included.
  const std::vector<engine::Ref<IAlive>>& SupportUnits() const { return supportUnits; }
  /// Every enemy of every registered group; the dead stay listed.
  const std::vector<engine::Ref<IAlive>>& EnemyUnits() const { return enemyUnits; }
  /// The groups still standing, in registration order.
  const std::vector<engine::Ref<IEnemyGroup>>& EnemyGroups() const { return enemyGroups; }
  /// The second registered group still standing (not the last element); null,
  /// with an error line, when fewer than two stand.
  IEnemyGroup* LastGroup() const;

  /// Lists a player's fighter until it dies.  A unit listed already stays
  /// listed once.
  void AddUnit(IAlive& unit);
  /// Takes a player's fighter off the list without its death (a squad
  /// switched off by a merge or a delete), so nobody aims at it.  False when
  /// it was not listed.
  bool RemoveUnit(IAlive& unit);
  /// Registers a group with its members; its defeat may end the level.
  void AddEnemyGroup(IEnemyGroup& group);

  /// The unit template of a player's unit type; empty (logged) for a type
  /// without one.
  const std::string& GetUnitPrefab(UnitType unitType) const;
  /// The squad template of a type and the level the squad starts at; a level
  /// outside 1..6 is logged and held to that range, a type without a template
  /// gives an empty name (logged).
  SquadTemplate GetUnitGroupPrefab(int unitType, int level) const;

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  void OnUnitDead(IAlive& unit);
  void OnGroupDefeated(IEnemyGroup& group);
  void SwitchOffSquads();
  bool AnyFighterAlive() const;
  void FailWhenNobodyFights();
  engine::Routine FailWithoutFightersAfterAFrame();

  std::vector<engine::Ref<IEnemyGroup>> enemyGroups;
  std::vector<engine::Connection> groupConnections;  // parallel to enemyGroups
  std::vector<engine::Ref<IAlive>> supportUnits;
  std::vector<engine::Connection> supportConnections;  // parallel to supportUnits
  std::vector<engine::Ref<IAlive>> enemyUnits;
  /// Grows with every listing: the target grid's order of both lists.
  std::uint64_t nextListing = 0;
  engine::Connection failConnection;
  engine::Ref<GameStateManager> stateManager;
};

}  // namespace game
