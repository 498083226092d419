#pragma once
#include <string>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/math/Random.h"

namespace game {

/// The enemy-group templates of one level loop.
struct EnemyTierList {
  std::vector<std::string> enemyGroups;
};

/// The name the enemy tiers are registered under as a resource.
inline constexpr const char* ENEMY_TIERS = "EnemyTierData";

/// Which enemy groups the spawn points may create, by level loop (the level
/// number divided by 5).  Content: enemy_tiers.json.
struct EnemyTierData {
  std::vector<EnemyTierList> enemyTierLists;

  int TiersCount() const { return static_cast<int>(enemyTierLists.size()); }

  /// A group template of the tier for `levelLoop` (the last tier for loops
  /// past it), chosen uniformly at random.  Empty, with an error line, when
  /// there is nothing to choose from.
  std::string GetRandomGroup(int levelLoop) const {
    if (enemyTierLists.empty()) {
      engine::Debug::LogError("EnemyTierData: no tiers, so no enemy group");
      return {};
    }
    int t = levelLoop < TiersCount() - 1 ? levelLoop : TiersCount() - 1;
    if (t < 0) {
      engine::Debug::LogError(engine::Format("EnemyTierData: level loop {0} is negative; tier 0 is used", levelLoop));
      t = 0;
    }
    engine::Debug::Log(engine::Format("Loop Coun: {0}", t));
    const auto& groups = enemyTierLists[static_cast<std::size_t>(t)].enemyGroups;
    if (groups.empty()) {
      engine::Debug::LogError(engine::Format("EnemyTierData: tier {0} has no enemy groups", t));
      return {};
    }
    return groups[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(groups.size())))];
  }
};

}  // namespace game
