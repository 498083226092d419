#include "game/vehicle/VehicleHud.h"

#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "game/core/GameStateManager.h"
#include "game/core/LevelSave.h"
#include "game/core/Saver.h"
#include "game/services/AdsManager.h"
#include "game/vehicle/PlayerController.h"
#include "support/SceneFind.h"
#include "support/ServicesFixture.h"

namespace {

using testing_support::NamedComponent;

using VehicleHud = testing_support::ServicesTest;

TEST_F(VehicleHud, TheAttackRingShowsInBattleButNeverOnTheBonusLevel) {
  struct Case {
    game::LevelSave save;
    bool ring;
  };
  MakeServices();
  // Level 7 is a camp level whose camp is not built: the ring stays on.
  for (const Case c : {Case{{game::MapType::Green, false, 1, 1}, true}, Case{{game::MapType::Green, false, 7, 7}, true},
                       Case{{game::MapType::Green, true, 6, 6}, false}}) {
    SCOPED_TRACE(c.save.level);
    game::Saver::Save(c.save, "Level");
    LoadGameScene();
    Advance(0.5);
    auto* radius = engine::FindFirstObjectOfType<game::AttackRadius>();
    if (radius) {
      EXPECT_FALSE(radius->meshRenderer->enabled());
    }
    game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
    // The bonus level's vehicle comes without the board's squad, so maybe without a ring.
    if (!c.ring && !radius) continue;
    ASSERT_NE(radius, nullptr);
    auto* car = game::PlayerController::Instance();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(radius->transform().IsChildOf(car->transform())) << "the ring goes with the vehicle";
    EXPECT_EQ(radius->meshRenderer->enabled(), c.ring);
  }
}

TEST_F(VehicleHud, TheCrosshairShowsWhileTheScreenIsTouched) {
  MakeServices();
  game::AdsManager::Instance().CancelAllAds(true, true);
  LoadGameScene();
  Advance(2.1);
  auto* group = NamedComponent<engine::CanvasGroup>("Crosshair");
  ASSERT_NE(group, nullptr);
  engine::Pointer::Press({540, 300});
  Frame();
  EXPECT_EQ(group->alpha(), 1);
  engine::Pointer::Release();
  Frame();
  EXPECT_EQ(group->alpha(), 0);
}

}  // namespace
