#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/math/Math.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/targeting/IBoss.h"
#include "game/battle/targeting/ITargetHolder.h"
#include "game/battle/targeting/TargetGrid.h"

namespace game {

class GameStateManager;
class Model;
class UnitManager;

/// A shooting fighter's targets: a component on a child object of the fighter
/// that lists the enemies it may shoot at, answers whether one is in range and
/// where the nearest stands, and widens its range when a boss is revealed.
/// The list is filled once, when the attack starts; a target leaves it when
/// it dies.  Dead targets never count: not in the range test, not as the
/// nearest.
///
/// Both questions are answered from the frame's TargetGrid (the aim points
/// read once per frame), searched outwards from the holder; the answer is kept
/// until the grid, the list or the holder's position changes.
class TargetHolder : public engine::Component, public ITargetHolder {
 public:
  // Set by the template that builds the object.
  /// The range; the unit and player kinds set it at creation.
  float radius = 25;
  /// Only asks whether a live target exists, at any distance.
  bool bossAttack = false;

  /// How much a boss's reveal multiplies the radius.
  static constexpr float BOSS_RANGE_FACTOR = 2;

  /// Whether the fighter may attack now: a live target within `radius` of the
  /// holder (at exactly `radius` counts), or any live target with bossAttack.
  bool EnemyInRange() override;
  /// The aim point of the nearest live target (the earliest listed of equally
  /// near ones); zero when there is none.
  engine::Vector3 GetNearestEnemy() override;
  /// Both from one search.
  Sight Look() override;
  /// The owner fighter's side; the guns give it to their projectiles.
  FractionSide CurrentFractionSide() const;
  /// Entries listed now, dead ones included.
  int TargetsCount() const;
  /// The entries listed now, in list order.
  std::vector<IAlive*> Targets() const;

  /// Lists a fighter of the other side until it dies.  Fighters of the
  /// owner's side and dead ones are refused.  No duplicate test.
  void SubsrideTarget(IAlive& alive);
  /// Takes the first listing of `alive` off this holder's list.  A holder
  /// that reads the registry's list only stops aiming at it; the registry's
  /// list stays as it is for every other fighter.
  void UnSubscribe(IAlive& alive);
  /// Fills the list; runs when the attack starts.
  virtual void AddTargets() {}

  IAlive* Unit() const { return unit.get(); }
  Model* GetModel() const { return model.get(); }
  IBoss* Kaiju() const { return kaiju.get(); }
  IBoss* Camp() const { return camp.get(); }

  void Inject(engine::Container& c) override;

 protected:
  /// Finds the owner and its model, then InitTrigger.
  void Awake() override;
  /// Follows the attack start and the bosses that exist now.
  void Start() override;
  /// The bosses leave this holder's list.
  void OnDisable() override;
  /// Its own listings leave the grid.
  void OnDestroy() override;

  virtual void InitTrigger() {}
  /// Widens the range by BossRangeFactor at each boss's reveal.
  virtual void SubscribeOnBoss();
  virtual float BossRangeFactor() const { return BOSS_RANGE_FACTOR; }
  /// Whether bossAttack skips the distance; the Kaiju kind always measures.
  virtual bool BossAttackSkipsDistance() const { return true; }
  /// The nearest live target, its aim point and distance (no target: null).
  const TargetGrid::Best& NearestLiveTarget();

  enum class SharedList { None, Enemies, Supports };
  /// From now on the holder reads that list of the registry itself instead
  /// of keeping its own copy.
  void ShareRegistryList(SharedList list) {
    shared = list;
    ++epoch;
  }
  const std::vector<engine::Ref<IAlive>>* RegistryList() const;

  engine::Ref<Model> model;
  engine::Ref<IAlive> unit;
  engine::Ref<IBoss> kaiju;
  engine::Ref<IBoss> camp;
  engine::Ref<UnitManager> unitManager;
  engine::Ref<GameStateManager> stateManager;

 private:
  template <class F>
  void ForEachTarget(F&& action) const;
  bool Dropped(const IAlive& alive) const;

  struct Target {
    engine::Ref<IAlive> alive;
    engine::Connection dead;
    std::uint64_t order;
  };
  /// The first listing of `alive` in `targets`, or null.
  const Target* FirstListing(const IAlive& alive) const;

  std::vector<Target> targets;
  SharedList shared = SharedList::None;
  /// Registry entries this holder no longer aims at.
  std::vector<engine::Ref<IAlive>> dropped;
  /// The earliest listing of each fighter in `targets` (the order keys of ties).
  std::unordered_map<const IAlive*, std::uint64_t> firstListing;
  std::uint64_t nextOrder = 0;
  /// Changes with every change of what this holder lists.
  std::uint64_t epoch = 0;
  /// The last answer, good while the grid's stamp, the epoch and the position
  /// it was found from hold (within one frame: every pass changes the stamp).
  struct Answer {
    std::uint64_t stamp = 0;
    std::uint64_t epoch = 0;
    engine::Vector3 from{0, 0, 0};
    TargetGrid::Best best;
  };
  Answer answer;
  /// The last search of a holder that reads one set, with its clearance:
  /// while the epoch holds and the grid vouches for it, its answer stands
  /// without a search.
  TargetGrid::Found searched;
  std::uint64_t searchedEpoch = 0;
};

}  // namespace game
