#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/data/EnemyTierData.h"

namespace game {

class LevelManager;

/// Creates, at its start, one random enemy group of the tier the level
/// number selects (a harder tier every five levels, the last tier from then
/// on), as its own child.
class EnemySpawnPoint : public engine::Component {
 public:
  // Set by the template; with no tiers the registered tier data is used.
  EnemyTierData enemyTierData;

  static constexpr int LEVELS_PER_TIER = 5;

  /// The tier of a level: level / 5, at most the last tier (0 with none).
  static int TierFor(int level, int tiersCount);
  engine::GameObject* Spawned() const { return spawned.get(); }

  void Inject(engine::Container& c) override;

 protected:
  void Start() override;

 private:
  engine::Ref<engine::GameObject> spawned;
  engine::Ref<LevelManager> levelManager;
};

}  // namespace game
