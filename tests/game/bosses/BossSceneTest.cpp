// The bosses in the game scene: what their reveal does to the rest of the HUD.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/bosses/Camp.h"
#include "game/bosses/Kaiju.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelSave.h"
#include "game/core/Saver.h"
#include "game/services/AdsManager.h"
#include "game/vehicle/VehicleHud.h"
#include "support/ServicesFixture.h"

namespace {

class BossInScene : public testing_support::ServicesTest {
 protected:
  /// The first level of `type` in the content.
  static int FirstLevelOf(game::LevelType type) {
    const auto& levels = content().levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i].values.levelType == type) return static_cast<int>(i) + 1;
    return 0;
  }
  /// The game scene on `level`, in battle, with the attack ring on.
  game::AttackRadius* Battle(int level) {
    game::Saver::Save(game::LevelSave{game::MapType::Green, false, level, level}, "Level");
    MakeServices();
    game::AdsManager::Instance().CancelAllAds(true, true);
    LoadGameScene();
    Advance(2.1);
    game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
    Frame();
    auto* ring = engine::FindFirstObjectOfType<game::AttackRadius>();
    if (ring) {
      EXPECT_TRUE(ring->meshRenderer->enabled()) << "on in battle";
    }
    return ring;
  }
};

// The ring shows the vehicle's reach; once the boss is out, its own range
// takes over and the ring goes.
TEST_F(BossInScene, TheAttackRingGoesOffAtTheCampsAndTheMonstersReveal) {
  for (const game::LevelType type : {game::LevelType::CAMP, game::LevelType::KAIJU}) {
    const int level = FirstLevelOf(type);
    SCOPED_TRACE(level);
    ASSERT_GT(level, 0);
    game::AttackRadius* ring = Battle(level);
    ASSERT_NE(ring, nullptr);
    if (type == game::LevelType::CAMP) {
      auto* camp = game::EnemyCamp::Instance();
      ASSERT_NE(camp, nullptr);
      camp->ShowCamp(*camp);
    } else {
      auto* kaiju = game::Kaiju::Instance();
      ASSERT_NE(kaiju, nullptr);
      kaiju->KaijuCameOut(*kaiju);
    }
    EXPECT_FALSE(ring->meshRenderer->enabled());
  }
}

}  // namespace
