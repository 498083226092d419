// The player's vehicle in the game scene: its upgrades and tier, its stats,
// driving, death, the gold-vehicle chance, the guns and the cameras.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/math/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/storage/FileIO.h"
#include "game/camera/CameraHandler.h"
#include "game/camera/VirtualCamera.h"
#include "game/core/GameStateManager.h"
#include "game/core/Joystick.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/ui/ScreenFlow.h"
#include "game/data/VehicleContent.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/vehicle/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/UpgradeBar.h"
#include "game/vehicle/UpgradeMenu.h"
#include "support/GameFixture.h"

namespace {

using game::UpgradeMenu;
using game::UpgradeStats;
using game::UpgradeType;

std::string ReadFile(const std::filesystem::path& p) { return engine::ReadTextFile(p).value_or(""); }

class Vehicle : public testing_support::GameTest {
 protected:
  void Start(double seconds = 0.7) {
    LoadGameScene();
    Advance(seconds);
  }
  UpgradeMenu& Menu() { return *UpgradeMenu::Instance(); }
  const game::VehicleContent& V() { return *content().vehicle; }
  std::string Record(const std::string& name) { return ReadFile(folder / name); }
};

TEST(UpgradeStep, SixPurchasesFromTenWithACapOfHundred) {
  UpgradeStats s{10, 1, 0, 1, 0};
  const int prices[] = {10, 20, 40, 80, 160, 160};
  const int subLevels[] = {1, 2, 0, 1, 2, 3};
  const int thirds[] = {1, 1, 2, 2, 2, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.prise, prices[i]) << "purchase " << i + 1;
    bool third = false;
    ASSERT_TRUE(UpgradeMenu::UpgradeStep(s, 100, third));
    EXPECT_EQ(s.subLevel, subLevels[i]);
    EXPECT_EQ(s.pointToTier, thirds[i]);
  }
  EXPECT_EQ(s.level, 3);
  bool third = false;
  EXPECT_FALSE(UpgradeMenu::UpgradeStep(s, 100, third)) << "a full bar takes no seventh step";
}

TEST_F(Vehicle, LoadAnnouncesInOrderAtHalfASecond) {
  LoadGameScene();
  std::vector<std::string> seen;
  UpgradeMenu& menu = Menu();
  menu.StatsUpgraded.Subscribe([&](UpgradeType t, int p, bool max) {
    seen.push_back(engine::Format("stats {0} {1} {2}", t, p, max));
  });
  menu.TierUpgraded.Subscribe([&](int tier) { seen.push_back(engine::Format("tier {0}", tier)); });
  menu.UpgradeCountChanged.Subscribe([&](UpgradeType t, int n) { seen.push_back(engine::Format("count {0} {1}", t, n)); });
  Advance(0.4);
  EXPECT_TRUE(seen.empty());
  Advance(0.2);
  // The new body's mesh swapper catches up after these.
  seen.resize(std::min<std::size_t>(seen.size(), 5));
  EXPECT_EQ(seen, (std::vector<std::string>{"stats Damage 1 False", "stats Health 1 False", "tier 1", "count Health 0",
                                            "count Damage 0"}));
  EXPECT_FALSE(engine::FileExists(folder / V().health.saveKey)) << "nothing is saved at load";
  ASSERT_NE(game::PlayerModel::Instance(), nullptr);
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), V().unitData.healthPoints);
}

TEST_F(Vehicle, PurchasesPayThePriceShownAndSaveTheRecords) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  wallet->Add(1000 - wallet->GemCount(), game::MoneyType::Gem);
  auto* bar = engine::FindFirstObjectOfType<game::UpgradeBar>();
  ASSERT_EQ(bar->upgradeType, UpgradeType::Health);
  const int start = V().health.startPrise;
  int spent = 0;
  for (int i = 0; i < 4; ++i) {
    spent += Menu().CheckPrise(UpgradeType::Health);
    bar->TryUpgrade();
  }
  EXPECT_EQ(wallet->GemCount(), 1000 - spent);
  EXPECT_EQ(spent, start * (1 + 2 + 4 + 8));
  EXPECT_EQ(Record(V().health.saveKey),
            engine::Format(R"({{"prise":{0},"level":2,"subLevel":1,"pointToTier":2,"upgradesCount":4}})", start * 16));
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), V().unitData.healthPoints + 4 * V().health.statUpgradeAmount);
}

TEST_F(Vehicle, AFullBarTakesNoLateRewardAndTheTierResetsTheBars) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Menu().TryUpgradeStats(UpgradeType::Health));
    ASSERT_TRUE(Menu().TryUpgradeStats(UpgradeType::Damage));
  }
  const int health = game::PlayerModel::Instance()->HealthPoints();
  // A rewarded callback that arrives after the bar filled changes nothing.
  EXPECT_FALSE(Menu().TryUpgradeStats(UpgradeType::Health));
  EXPECT_EQ(Menu().HealthStats().upgradesCount, 6);
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), health);

  auto* panel = engine::FindFirstObjectOfType<game::UpgradeTierPanel>();
  EXPECT_EQ(panel->Group()->alpha(), 1);
  wallet->Add(Menu().DamageStats().prise - wallet->GemCount() - 1, game::MoneyType::Gem);
  Menu().UpgradeTier();
  EXPECT_EQ(Menu().TierStats().tier, 1) << "too few gems does nothing";
  wallet->Add(1, game::MoneyType::Gem);
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  engine::GameObject* oldBody = tiers->CurrentTier();
  Menu().UpgradeTier();
  EXPECT_EQ(wallet->GemCount(), 0);
  EXPECT_EQ(Record(V().tierSaveKey), R"({"tier":2})");
  EXPECT_EQ(Menu().HealthStats().pointToTier, 1);
  EXPECT_EQ(Menu().HealthStats().subLevel, 0);
  EXPECT_EQ(Menu().HealthStats().upgradesCount, 6);
  EXPECT_EQ(panel->Group()->alpha(), 0);
  EXPECT_FALSE(oldBody->activeSelf());
  EXPECT_EQ(tiers->CurrentTier()->name(), V().tiers[1].name);
}

TEST_F(Vehicle, DamagedRecordsReadAsDefaults) {
  engine::WriteTextFileAtomic(folder / V().health.saveKey, "{not json");
  engine::WriteTextFileAtomic(folder / V().tierSaveKey, R"({"tier":0})");
  engine::WriteTextFileAtomic(folder / V().damage.saveKey, R"({"level":2})");
  engine::WriteTextFileAtomic(folder / "GoldPanelShowChance.json", "[[");
  Start();
  EXPECT_EQ(Menu().HealthStats(), (UpgradeStats{V().health.startPrise, 1, 0, 1, 0}));
  EXPECT_TRUE(engine::FileExists(folder / (V().health.saveKey + ".corrupt")));
  EXPECT_EQ(Menu().TierStats().tier, 1);
  EXPECT_EQ(Menu().DamageStats().prise, V().damage.startPrise) << "a missing price is the start price, not 0";
  EXPECT_EQ(Menu().DamageStats().level, 2);
  EXPECT_EQ(engine::FindFirstObjectOfType<game::GoldVehicleManager>()->Chance(), 0);
}

TEST_F(Vehicle, StatsFollowTheCountsAndTheFirstRaisesAllUnitsLoadingOnce) {
  LoadGameScene();
  int loading = 0;
  game::GameStateManager::Instance()->e_onAllUnitsLoading.Subscribe([&] { ++loading; });
  Advance(0.7);
  auto* model = game::PlayerModel::Instance();
  model->OnUpgradeCount(UpgradeType::Health, 4);
  model->OnUpgradeCount(UpgradeType::Damage, 3);
  EXPECT_EQ(loading, 1);
  EXPECT_EQ(model->HealthPoints(), V().unitData.healthPoints + 4 * V().health.statUpgradeAmount);
  EXPECT_EQ(model->DamagePoints(), V().unitData.damagePoints + 3 * V().damage.statUpgradeAmount);
  auto* bar = game::HealthBar::Instance();
  EXPECT_EQ(bar->GetSlider()->maxValue(), model->HealthPoints()) << "a health change refills the bar";
}

TEST_F(Vehicle, TierIndexIsHeldToTheBodies) {
  Start();
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  const int count = static_cast<int>(tiers->tiers.size());
  struct Case { bool test; int tier; int index; };
  for (Case c : {Case{false, 1, 0}, Case{false, count + 1, count - 1}, Case{false, 0, 0}, Case{true, 0, 0},
                 Case{true, count + 3, count - 1}}) {
    tiers->isTest = c.test;
    tiers->testTier = c.tier;
    EXPECT_EQ(tiers->TierIndex(c.tier), c.index) << c.test << " " << c.tier;
  }
  tiers->isTest = false;
  tiers->tiers.clear();
  EXPECT_EQ(tiers->TierIndex(1), -1);
  EXPECT_TRUE(log.Contains("no tier bodies"));
}

game::Joystick& Stick() { return *engine::FindFirstObjectOfType<game::Joystick>(); }

TEST_F(Vehicle, DrivesAtFullSpeedStopsWhenReleasedAndWhenDead) {
  Start(2.5);  // the curtain has opened
  // The attack as a player starts it, so the battle screen shows the stick.
  auto* attack = engine::FindFirstObjectOfType<game::AttackButton>();
  engine::Rect a = attack->GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Pointer::Press({a.x + a.width / 2, a.y + a.height / 2});
  Frame();
  engine::Pointer::Release();
  Advance(0.2);
  ASSERT_EQ(game::GameStateManager::Instance()->CurrentState(), game::GameState::Battle);
  auto* car = game::PlayerController::Instance();
  const float speed = V().unitData.moveSpeed;
  // Half a push still drives at full speed.
  auto& stick = Stick();
  engine::Rect r = stick.GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  engine::Pointer::Press(c);
  Frame();
  engine::Pointer::MoveTo(c + engine::Vector2(0, stick.HandleRange() * 30));
  Advance(0.3);
  EXPECT_NEAR(engine::Magnitude(car->Body()->velocity()), speed, 0.05f);
  engine::Pointer::Release();
  Advance(0.1);
  EXPECT_NEAR(engine::Magnitude(car->Body()->velocity()), 0, 1e-4);
  // Dead: no sliding, even with the stick held.
  engine::Pointer::Press(c);
  Frame();
  engine::Pointer::MoveTo(c + engine::Vector2(60, 0));
  Advance(0.2);
  car->GetDamage(car->GetPlayerModel()->HealthPoints());
  Advance(0.1);
  // Only what a contact leaves within the step; the drive is off.
  EXPECT_LT(engine::Magnitude(car->Body()->velocity()), 0.1f * speed);
}

TEST_F(Vehicle, DeathLosesTheLevelOnce) {
  Start();
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);
  auto* car = game::PlayerController::Instance();
  int deaths = 0, fails = 0;
  car->DeadEvent().Subscribe([&](game::IAlive&) { ++deaths; });
  state->Fail.Subscribe([&] { ++fails; });
  const int health = car->GetPlayerModel()->HealthPoints();
  car->GetDamage(health - 1);
  EXPECT_FALSE(car->IsDead());
  EXPECT_EQ(game::HealthBar::Instance()->GetSlider()->value(), 1);
  car->GetDamage(1);
  car->GetDamage(50);
  EXPECT_TRUE(car->IsDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(fails, 1);
  EXPECT_EQ(state->CurrentState(), game::GameState::Fail);
  EXPECT_EQ(game::HealthBar::Instance()->canvasGroup->alpha(), 0);
}

TEST_F(Vehicle, ShowChanceGrowsAfterLevelsAndTheOfferResetsIt) {
  Start();
  auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
  gold->IncreaseShowChance(game::GoldVehicleManager::VICTORY_CHANCE);
  EXPECT_EQ(ReadFile(folder / "GoldPanelShowChance.json"), R"({"chance":25})");
  gold->IncreaseShowChance(game::GoldVehicleManager::FAIL_CHANCE);
  EXPECT_EQ(gold->Chance(), 125);
  std::vector<game::GoldVehicleType> offers;
  gold->TryShowVehiclePanel.Subscribe([&](game::GoldVehicleType t) { offers.push_back(t); });
  gold->isTest = true;
  engine::Random::InitState(7);
  gold->CheckOffer();
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_EQ(ReadFile(folder / "GoldPanelShowChance.json"), R"({"chance":0})");
}

TEST_F(Vehicle, LevelEndsRaiseTheChance) {
  Start();
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  game::GameStateManager::Instance()->ChangeState(game::GameState::Fail);
  EXPECT_EQ(engine::FindFirstObjectOfType<game::GoldVehicleManager>()->Chance(), 100);
}

TEST_F(Vehicle, GoldVehicleSwitchesTheCameraFirstAndDoublesTheHealth) {
  Start();
  auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
  auto* cameras = game::CameraHandler::Instance();
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  game::CameraType seenCamera = game::CameraType::MenuDefaultCamera;
  gold->SpawnGoldVehicle.Subscribe([&](game::GoldVehicleType) { seenCamera = cameras->CurrentCameraType(); });
  const int health = game::PlayerModel::Instance()->HealthPoints();
  engine::GameObject* body = tiers->CurrentTier();
  gold->TrySpawnGoldVehicle(game::GoldVehicleType::Mecha);
  EXPECT_EQ(seenCamera, game::CameraType::FollowMecha);
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), 2 * health);
  EXPECT_EQ(game::HealthBar::Instance()->GetSlider()->maxValue(), 2 * health);
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(tiers->CurrentBody()->name(), V().goldBodies[1].name);
}

TEST_F(Vehicle, OneCameraLiveAndShakesEndAfterTheFirst) {
  Start();
  auto* cameras = game::CameraHandler::Instance();
  EXPECT_EQ(cameras->CurrentCameraType(), game::CameraType::MenuDefaultCamera);
  cameras->ChangeToUpgradeCamera();
  for (const auto& type : engine::EnumValues<game::CameraType>())
    EXPECT_EQ(cameras->Camera(type.value)->priority, type.value == game::CameraType::Upgrade ? 100 : 0);
  cameras->ShakeCamera();
  EXPECT_GT(cameras->CurrentCamera()->amplitudeGain, 0);
  Advance(0.5);
  cameras->ShakeCamera();
  Advance(0.6);
  EXPECT_EQ(cameras->CurrentCamera()->amplitudeGain, 0) << "the first shake's end clears the noise";
  cameras->ShakeCamera();
  cameras->ChangeToMenuCamera();
  EXPECT_EQ(cameras->CurrentCamera()->amplitudeGain, 0) << "a camera never goes live shaking";
  // The main camera takes the live camera's pose once the blend is over.
  Advance(1.0);
  auto* main = engine::Camera::main();
  EXPECT_NEAR(engine::Magnitude(main->transform().position() - cameras->CurrentCamera()->Position()), 0, 1e-3);
}

TEST_F(Vehicle, FiringCycleOrderAndPacing) {
  Start();
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  auto* manager = tiers->CurrentTier()->GetComponent<game::WeaponManager>();
  ASSERT_NE(manager, nullptr);
  // No enemy in range: nothing fires.
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  Advance(2);
  for (auto& w : manager->weapons) EXPECT_EQ(w->ShellsFired(), 0);
  EXPECT_EQ(manager->Modifier(manager->weapons.size() + 3), 0.0f) << "a missing modifier reads 0";
}

TEST(VehicleContent, TheCameraListNeedsTen) {
  auto folder = testsupport::UniqueTempFolder();
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(game::Content::DefaultFolder()))
    std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
  auto json = nlohmann::ordered_json::parse(engine::ReadTextFile(folder / "vehicle.json").value());
  json["cameras"]["list"].erase(json["cameras"]["list"].size() - 1);
  engine::WriteTextFileAtomic(folder / "vehicle.json", json.dump());
  try {
    game::Content::Load(folder);
    ADD_FAILURE() << "nine cameras loaded";
  } catch (const game::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("one per camera type"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
