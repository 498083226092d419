// The vehicle on the bonus level: the hand-fired gun answers only drags begun
// in battle, only on the body that is shown, and the vehicle shows no bar.
#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Debug.h"
#include "game/battle/weapons/Projectile.h"
#include "game/bosses/BonusKaiju.h"
#include "game/bosses/Live.h"
#include "game/camera/CameraHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/MoneyWallet.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/vehicle/UpgradeMenu.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using game::CameraType;

class BonusGun : public vehicle_test::Vehicle {
 protected:
  game::PlayerTierManager& Tiers() { return *engine::FindFirstObjectOfType<game::PlayerTierManager>(); }
  static game::BonusLevelWeapon& GunOf(engine::GameObject& body) {
    return *body.GetComponentInChildren<game::BonusLevelWeapon>(true);
  }
  game::BonusLevelWeapon& Gun() { return GunOf(*Tiers().CurrentTier()); }
  std::vector<const game::Projectile*> Flying() {
    std::vector<const game::Projectile*> out;
    for (auto* p : eng->FindObjectsOfType<game::Projectile>())
      if (p->IsFlying()) out.push_back(p);
    return out;
  }
  /// Waits until the view is back from a shell and the gun has re-armed.
  void Rearm() {
    for (int i = 0; i < 1200 && game::CameraHandler::Instance()->CurrentCameraType() != CameraType::FollowBonusLevel; ++i)
      Frame();
    Advance(0.6);
  }
};

TEST_F(BonusGun, TheAttackTapFiresNothingAndADragBegunInBattleFiresOnce) {
  StartBonusLevel(2.5);  // the curtain has opened
  vehicle_test::PressAttack(*eng);
  ASSERT_EQ(game::GameStateManager::Instance()->CurrentState(), game::GameState::Battle);
  Advance(0.6);
  EXPECT_EQ(Gun().ShellsFired(), 0) << "the tap that started the battle belongs to the button";
  EXPECT_EQ(game::CameraHandler::Instance()->CurrentCameraType(), CameraType::FollowBonusLevel);
  const long heard = vehicle_test::Heard(Gun().shootSound.clip);
  Drag({0, 200});
  EXPECT_EQ(Gun().ShellsFired(), 1);
  EXPECT_EQ(vehicle_test::Heard(Gun().shootSound.clip), heard + 1) << "the shot is heard";
  EXPECT_EQ(game::CameraHandler::Instance()->CurrentCameraType(), CameraType::FollowProjectileCamera);
}

TEST_F(BonusGun, AfterATierUpgradeOnlyTheShownBodyFiresAndNothingGoesWrong) {
  StartBonusLevel(2.5);
  auto* menu = game::UpgradeMenu::Instance();
  for (int i = 0; i < 6; ++i) {
    menu->TryUpgradeStats(game::UpgradeType::Health);
    menu->TryUpgradeStats(game::UpgradeType::Damage);
  }
  auto* wallet = game::MoneyWallet::Instance();
  wallet->Add(menu->DamageStats().prise, game::MoneyType::Gem);
  engine::GameObject* oldBody = Tiers().CurrentTier();
  menu->UpgradeTier();
  ASSERT_NE(Tiers().CurrentTier(), oldBody);
  Frame();
  vehicle_test::PressAttack(*eng);
  Advance(0.6);
  for (int shot = 1; shot <= 2; ++shot) {
    Drag({0, 200});
    EXPECT_EQ(Gun().ShellsFired(), shot);
    Rearm();
  }
  EXPECT_EQ(GunOf(*oldBody).ShellsFired(), 0) << "a switched-off body answers nothing";
  EXPECT_FALSE(log.Contains("Routine couldn't be started", engine::LogLevel::Error)) << "the old turret aims nothing";
}

TEST_F(BonusGun, TheShellTakesTheDamageTruncatedToAWholeNumber) {
  StartBonusLevel();
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  ASSERT_TRUE(Gun().Shoot(37.9f));
  const auto flying = Flying();
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->Damage(), 37);
  EXPECT_FALSE(Gun().Shoot(37.9f)) << "not while the view follows the shell";
}

TEST_F(BonusGun, TheVehicleShowsNoHealthBar) {
  StartBonusLevel();
  auto* bar = game::HealthBar::Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->gameObject().activeSelf());
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  EXPECT_FALSE(bar->gameObject().activeInHierarchy()) << "not even at the attack";
}

// The vehicle comes after the level: the monster still takes its health, and
// the vehicle's point stands wherever the vehicle is and smashes the vehicle.
TEST_F(BonusGun, TheMonsterTakesTheVehiclesHealthAndItsVehiclePointIsTheVehicle) {
  StartBonusLevel(2.5);
  auto* car = game::PlayerController::Instance();
  auto* monster = engine::FindFirstObjectOfType<game::BonusLevelKaiju>();
  ASSERT_NE(car, nullptr);
  ASSERT_NE(monster, nullptr);
  EXPECT_EQ(monster->GetLive()->CurrentHealth(), car->GetPlayerModel()->HealthPoints());
  game::TowerPoint* point = nullptr;
  for (const auto& p : monster->towersPoints)
    if (p && p->IsPlayer()) point = p.get();
  ASSERT_NE(point, nullptr);
  car->transform().SetPosition(car->Position() + engine::Vector3(4, 0, 2));
  EXPECT_EQ(point->Position(), car->Position());
  point->Die();
  EXPECT_TRUE(car->IsDead()) << "the smash reaches the vehicle";
}

}  // namespace
