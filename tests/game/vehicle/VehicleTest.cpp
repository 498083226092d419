// The player's vehicle in the game scene: its upgrades and tier, its stats,
// driving, death, the gold-vehicle chance, the guns and the cameras.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Pointer.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/RectTransform.h"
#include "engine/storage/FileIO.h"
#include "engine/log/Debug.h"
#include "support/TempDataFolder.h"
#include "game/camera/CameraHandler.h"
#include "game/camera/VirtualCamera.h"
#include "game/core/GameStateManager.h"
#include "game/input/Joystick.h"
#include "game/core/MoneyWallet.h"
#include "game/core/Saver.h"
#include "game/ui/ScreenFlow.h"
#include "game/data/VehicleContent.h"
#include "game/vehicle/GoldVehicleManager.h"
#include "game/ui/HudBars.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/PlayerModel.h"
#include "game/vehicle/PlayerTierManager.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/UpgradeBar.h"
#include "game/vehicle/UpgradeMenu.h"
#include "game/battle/level/Ground.h"
#include "game/battle/weapons/Projectile.h"
#include "game/battle/targeting/TargetHolder.h"
#include "game/core/WindowsManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/battle/targeting/ISmashable.h"
#include "support/GameFixture.h"
#include "support/ServicesFixture.h"
#include "game/battle/TargetingFixture.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace {

using game::UpgradeMenu;
using game::UpgradeStats;
using game::UpgradeType;

// A missing file reads as an empty string, so a record that was not written fails the comparison
// with its expected text instead of throwing.
std::string ReadFile(const std::filesystem::path& p) { return engine::ReadTextFile(p).value_or(""); }

using vehicle_test::PressAttack;

class Vehicle : public vehicle_test::Vehicle {
 protected:
  UpgradeMenu& Menu() { return *UpgradeMenu::Instance(); }
  std::string Record(const std::string& name) { return ReadFile(folder / name); }
};

TEST(UpgradeStep, SixPurchasesFromTenWithACapOfHundred) {
  UpgradeStats s{10, 1, 0, 1, 0};
  // The price doubles while it is below the cap: 80 is under 100 and becomes 160, and 160 is over
  // it and stays. The cap therefore stops further doubling; it is not the highest price.
  const int prices[] = {10, 20, 40, 80, 160, 160};
  // Every third step fills a part of the bar. After the third purchase subLevel wraps to 0 while
  // level and pointToTier go up by one; after the sixth it stays at 3, which marks the bar as full
  // and makes the next step fail.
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
  // The handlers are attached straight after the load because the announcements are made once,
  // between 0.4 and 0.6 s. A later subscriber would see none of them.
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
  // Adding the difference sets the balance to exactly 1000, whatever the scene started with.
  wallet->Add(1000 - wallet->GemCount(), game::MoneyType::Gem);
  auto* bar = engine::FindFirstObjectOfType<game::UpgradeBar>();
  ASSERT_EQ(bar->upgradeType, UpgradeType::Health);
  const int start = V().health.startPrise;
  int spent = 0;
  for (int i = 0; i < 4; ++i) {
    // The price has to be read before the purchase, since buying moves it on to the next step.
    spent += Menu().CheckPrise(UpgradeType::Health);
    bar->TryUpgrade();
  }
  EXPECT_EQ(wallet->GemCount(), 1000 - spent);
  // Four doublings from the start price cost 1 + 2 + 4 + 8 = 15 times that price and leave the
  // next one at 16 times, the value the record below must hold.
  EXPECT_EQ(spent, start * (1 + 2 + 4 + 8));
  // Doubled braces come out of the formatter as single ones, and {0} takes the price. The fourth
  // purchase is the first of the second third, hence subLevel 1 with pointToTier 2.
  EXPECT_EQ(Record(V().health.saveKey),
            engine::Format(R"({{"prise":{0},"level":2,"subLevel":1,"pointToTier":2,"upgradesCount":4}})", start * 16));
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), V().unitData.healthPoints + 4 * V().health.statUpgradeAmount);
}

TEST_F(Vehicle, AFullBarTakesNoLateRewardAndTheTierResetsTheBars) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  // Six steps fill a bar, and both bars have to be full before the tier panel shows.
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
  // Brings the balance to one gem less than the damage price: balance + (price - balance - 1) =
  // price - 1. The single gem added later makes the tier just affordable, so the wallet ends at 0.
  wallet->Add(Menu().DamageStats().prise - wallet->GemCount() - 1, game::MoneyType::Gem);
  Menu().UpgradeTier();
  EXPECT_EQ(Menu().TierStats().tier, 1) << "too few gems does nothing";
  wallet->Add(1, game::MoneyType::Gem);
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  // Taken before the upgrade, because CurrentTier() returns the new body afterwards and the old
  // one could no longer be checked.
  engine::GameObject* oldBody = tiers->CurrentTier();
  Menu().UpgradeTier();
  EXPECT_EQ(wallet->GemCount(), 0);
  EXPECT_EQ(Record(V().tierSaveKey), R"({"tier":2})");
  // A new tier restarts the progress of the bar but keeps upgradesCount, which is the number the
  // health and damage are computed from. Resetting it as well would take bought strength away from
  // the player.
  EXPECT_EQ(Menu().HealthStats().pointToTier, 1);
  EXPECT_EQ(Menu().HealthStats().subLevel, 0);
  EXPECT_EQ(Menu().HealthStats().upgradesCount, 6);
  EXPECT_EQ(panel->Group()->alpha(), 0);
  EXPECT_FALSE(oldBody->activeSelf());
  // Tiers count from 1 and the content list from 0, so tier 2 is entry 1.
  EXPECT_EQ(tiers->CurrentTier()->name(), V().tiers[1].name);
}

TEST_F(Vehicle, DamagedRecordsReadAsDefaults) {
  // The records go to disk before the scene loads, since that is when they are read. They cover
  // different kinds of damage: text that does not parse, a tier below the first, and a valid
  // record with fields left out.
  engine::WriteTextFileAtomic(folder / V().health.saveKey, "{not json");
  engine::WriteTextFileAtomic(folder / V().tierSaveKey, R"({"tier":0})");
  engine::WriteTextFileAtomic(folder / V().damage.saveKey, R"({"level":2})");
  engine::WriteTextFileAtomic(folder / "GoldPanelShowChance.json", "[[");
  Start();
  EXPECT_EQ(Menu().HealthStats(), (UpgradeStats{V().health.startPrise, 1, 0, 1, 0}));
  EXPECT_TRUE(engine::FileExists(folder / (V().health.saveKey + ".corrupt")));
  EXPECT_EQ(Menu().TierStats().tier, 1);
  EXPECT_EQ(Menu().DamageStats().prise, V().damage.startPrise) << "a missing price is the start price, not 0";
  // The field that was present is kept; the default fills in just the missing price.
  EXPECT_EQ(Menu().DamageStats().level, 2);
  EXPECT_EQ(engine::FindFirstObjectOfType<game::GoldVehicleManager>()->Chance(), 0);
}

// Whatever stands in a vehicle record's place, the start neither blocks on it
// nor reads through it: it is set aside like any other record, the game starts
// on the defaults, and what is bought afterwards is saved and read back.
TEST_F(Vehicle, FilesThatAreNoRecordAreSetAsideAndWhatIsBoughtIsKept) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  };
  const auto outside = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(outside);
  const Case cases[] = {
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "inside"); }},
      {"a link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a link to a folder", [&](const auto& p) { std::filesystem::create_symlink(outside, p); }},
  };
  for (const Case& c : cases) {
    for (const std::string& key : {V().health.saveKey, V().tierSaveKey}) {
      SCOPED_TRACE(testing::Message() << c.what << " as " << key);
      const auto path = folder / key;
      for (const auto& name : {key, key + ".corrupt", V().health.saveKey, V().tierSaveKey})
        std::filesystem::remove_all(folder / name);
      c.make(path);
      engine::ScopedLogCapture log;
      Start();
      EXPECT_TRUE(log.Contains(path.string() + " is damaged (not a regular file)", engine::LogLevel::Error));
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path.string() + ".corrupt")));
      EXPECT_EQ(Menu().HealthStats(), (UpgradeStats{V().health.startPrise, 1, 0, 1, 0}));
      EXPECT_EQ(Menu().TierStats().tier, 1);
      ASSERT_TRUE(Menu().TryUpgradeStats(UpgradeType::Health));
      EXPECT_FALSE(log.Contains("Could not write", engine::LogLevel::Error));
      Start();
      EXPECT_EQ(Menu().HealthStats().upgradesCount, 1) << "the purchase was kept";
      EXPECT_TRUE(std::filesystem::is_directory(outside)) << "nothing was written through the link";
    }
  }
  std::filesystem::remove_all(outside);
}

// Counts at the top of their range stay there: a purchase neither overflows
// them nor writes a value the next start would refuse; one past it is refused.
TEST_F(Vehicle, CountsAtTheirBoundStopThere) {
  const int top = UpgradeStats::MAX_STEPS;
  engine::WriteTextFileAtomic(folder / V().health.saveKey,
                              engine::Format(R"({{"prise":10,"level":{0},"subLevel":2,"pointToTier":2,"upgradesCount":{0}}})", top));
  engine::WriteTextFileAtomic(folder / V().damage.saveKey,
                              engine::Format(R"({{"prise":10,"level":{0},"subLevel":0,"pointToTier":1,"upgradesCount":{0}}})", top + 1));
  engine::WriteTextFileAtomic(folder / V().tierSaveKey, engine::Format(R"({{"tier":{0}}})", game::Tier::MAX_TIER + 1));
  Start();
  EXPECT_EQ(Menu().DamageStats().level, 1) << "one past the range takes the default";
  EXPECT_EQ(Menu().DamageStats().upgradesCount, 0);
  EXPECT_EQ(Menu().TierStats().tier, 1);
  ASSERT_TRUE(Menu().TryUpgradeStats(UpgradeType::Health));  // the third fills: level and count both rise
  EXPECT_EQ(Menu().HealthStats().level, top);
  EXPECT_EQ(Menu().HealthStats().upgradesCount, top);
  Start();
  EXPECT_EQ(Menu().HealthStats().level, top);
  EXPECT_EQ(Menu().HealthStats().upgradesCount, top);
}

TEST_F(Vehicle, StatsFollowTheCountsAndTheFirstRaisesAllUnitsLoadingOnce) {
  LoadGameScene();
  int loading = 0;
  // Subscribed between the load and the announcements, because the event is raised by the first of
  // them.
  game::GameStateManager::Instance()->e_onAllUnitsLoading.Subscribe([&] { ++loading; });
  Advance(0.7);
  auto* model = game::PlayerModel::Instance();
  // The load has already sent a count of 0 for both types, so these are further calls and the
  // event must still have been raised once. The count is a total, not an increment: 4 gives the
  // base health plus four upgrade amounts.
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
  // Tier 1 gives index 0, tier count + 1 is held to count - 1, and tier 0 is held to 0. The same
  // number is passed in and stored in testTier, so the test-mode cases are out of range whichever
  // of the two is read.
  struct Case { bool test; int tier; int index; };
  for (Case c : {Case{false, 1, 0}, Case{false, count + 1, count - 1}, Case{false, 0, 0}, Case{true, 0, 0},
                 Case{true, count + 3, count - 1}}) {
    tiers->isTest = c.test;
    tiers->testTier = c.tier;
    EXPECT_EQ(tiers->TierIndex(c.tier), c.index) << c.test << " " << c.tier;
  }
  tiers->isTest = false;
  // With no bodies there is no index to clamp to, so the result is -1 and the log says why. A
  // caller has to check for it before indexing.
  tiers->tiers.clear();
  EXPECT_EQ(tiers->TierIndex(1), -1);
  EXPECT_TRUE(log.Contains("no tier bodies"));
}

// Looked up on every call, so it finds the stick of the scene that is loaded now. It needs the
// game scene to be loaded, as the result is dereferenced unchecked.
game::Joystick& Stick() { return *engine::FindFirstObjectOfType<game::Joystick>(); }

TEST_F(Vehicle, DrivesAtFullSpeedStopsWhenReleasedAndWhenDead) {
  Start(2.5);  // the curtain has opened
  // The attack as a player starts it, so the battle screen shows the stick.
  PressAttack(*eng);
  ASSERT_EQ(game::GameStateManager::Instance()->CurrentState(), game::GameState::Battle);
  auto* car = game::PlayerController::Instance();
  const float speed = V().unitData.moveSpeed;
  // Half a push still drives at full speed.
  auto& stick = Stick();
  engine::Rect r = stick.GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  // The stick has to see the press at its centre for one frame before the pointer moves; the
  // distance from there is what gives the push its direction.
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
  // Damage equal to the full health is enough to kill. The pointer is still down at this moment,
  // so a drive that was not switched off would show up as speed.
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
  auto* body = car->GetComponentInChildren<game::TankMeshSwapper>();
  ASSERT_NE(body, nullptr);
  ASSERT_FALSE(body->meshes.empty());
  const int health = car->GetPlayerModel()->HealthPoints();
  car->GetDamage(health - 1);
  EXPECT_FALSE(car->IsDead());
  EXPECT_EQ(game::HealthBar::Instance()->GetSlider()->value(), 1);
  EXPECT_NE(body->meshes[0]->sharedMaterial().name(), body->deadMaterial.name());
  car->GetDamage(1);
  car->GetDamage(50);
  EXPECT_TRUE(car->IsDead());
  for (const auto& mesh : body->meshes) EXPECT_EQ(mesh->sharedMaterial().name(), body->deadMaterial.name()) << "the body shows the wreck";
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
  // 25 for the victory plus 100 for the fail: the chance adds up and is not held to 100.
  EXPECT_EQ(gold->Chance(), 125);
  std::vector<game::GoldVehicleType> offers;
  gold->TryShowVehiclePanel.Subscribe([&](game::GoldVehicleType t) { offers.push_back(t); });
  // The tests with ads make a rewarded ad ready instead of setting this flag before they ask for
  // an offer.
  gold->isTest = true;
  // The roll lies between 0 and 100, so a chance of 125 brings the offer with any seed. A fixed
  // seed makes the run repeatable.
  engine::Random::InitState(7);
  gold->CheckOffer();
  EXPECT_EQ(offers.size(), 1u);
  EXPECT_EQ(ReadFile(folder / "GoldPanelShowChance.json"), R"({"chance":0})");
}

TEST_F(Vehicle, LevelEndsRaiseTheChance) {
  Start();
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  game::GameStateManager::Instance()->ChangeState(game::GameState::Fail);
  // Without a record the chance starts at 0, so 100 means one lost level was counted once; a
  // doubled subscription would give 200.
  EXPECT_EQ(engine::FindFirstObjectOfType<game::GoldVehicleManager>()->Chance(), 100);
}

TEST_F(Vehicle, GoldVehicleSwitchesTheCameraFirstAndDoublesTheHealth) {
  Start();
  auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
  auto* cameras = game::CameraHandler::Instance();
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  // Starts at a value other than the expected one, so the check also fails if the event is never
  // raised.
  game::CameraType seenCamera = game::CameraType::MenuDefaultCamera;
  // The camera is read inside the handler, because reading it after the call would not show
  // whether the switch came before or after the event.
  gold->SpawnGoldVehicle.Subscribe([&](game::GoldVehicleType) { seenCamera = cameras->CurrentCameraType(); });
  const int health = game::PlayerModel::Instance()->HealthPoints();
  engine::GameObject* body = tiers->CurrentTier();
  gold->TrySpawnGoldVehicle(game::GoldVehicleType::Mecha);
  EXPECT_EQ(seenCamera, game::CameraType::FollowMecha);
  EXPECT_EQ(game::PlayerModel::Instance()->HealthPoints(), 2 * health);
  EXPECT_EQ(game::HealthBar::Instance()->GetSlider()->maxValue(), 2 * health);
  EXPECT_FALSE(body->activeSelf());
  // CurrentBody() follows the gold body that is on show, while the tier's own body, taken above
  // through CurrentTier(), is merely switched off.
  EXPECT_EQ(tiers->CurrentBody()->name(), V().goldBodies[1].name);
}


TEST_F(Vehicle, FiringCycleOrderAndPacing) {
  Start();
  auto* tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
  // The weapon manager sits on the tier's body and not on the vehicle, so it has to be fetched
  // again after a change of tier.
  auto* manager = tiers->CurrentTier()->GetComponent<game::WeaponManager>();
  ASSERT_NE(manager, nullptr);
  // No enemy in range: nothing fires.
  game::GameStateManager::Instance()->ChangeState(game::GameState::Battle);
  // Two seconds is longer than the pause between two weapons, so a cycle that ran without a target
  // would have fired by now.
  Advance(2);
  for (auto& w : manager->weapons) EXPECT_EQ(w->ShellsFired(), 0);
  EXPECT_EQ(manager->Modifier(manager->weapons.size() + 3), 0.0f) << "a missing modifier reads 0";
}

}  // namespace

namespace {

using Dummy = targeting_test::FakeFighter;

// Stands in for the bonus weapon. The test sets whether a shell leaves, and shots counts
// successful calls alone, because adding a false adds 0.
class FakeBonusGun : public engine::Component, public game::IBonusWeapon {
 public:
  bool fires = true;
  int shots = 0;
  bool Shoot(float) override {
    shots += fires;
    return fires;
  }
};

// The tier-1 body with a second gun of three shots, and one enemy in range.
class Guns : public Vehicle {
 protected:
  void SetUp() override {
    // Stops after the announcements at half a second, which build the body, but before the first
    // volley, so that the guns and the target can still be arranged.
    Start(0.6);  // the body is built; its cycle has not fired yet
    tiers = engine::FindFirstObjectOfType<game::PlayerTierManager>();
    manager = tiers->CurrentTier()->GetComponent<game::WeaponManager>();
    // The extra gun becomes a sibling of the first under the same turret, so both turn together.
    auto* turret = manager->weapons[0]->transform().parent();
    auto& extra = turret->gameObject().CreateChild("ExtraGun");
    auto& look = extra.AddComponent<engine::MeshRenderer>();
    auto& second = extra.AddComponent<game::PlayerWeapon>();
    second.meshRenderer = &look;
    second.shootPoint = &extra.transform();
    second.projectilePool = "Bullet";
    second.shootCount = 3;
    // Drops any other guns of the body first, so that index 0 is its own gun and index 1 the added
    // one in every test below.
    manager->weapons.resize(1);
    manager->weapons.emplace_back(&second);
    // One modifier per weapon, by index. Weapon 0 does half of the 25 damage points set below, and
    // weapon 1 does none, so its shells do not hurt the target.
    manager->damageModifier = {0.5f, 0.0f};
    game::PlayerModel::Instance()->damagePoints = 25;
    auto& foe = Make("Foe");
    foe.transform().SetPosition(game::PlayerController::Instance()->Position() + engine::Vector3(0, 0, 8));
    dummy = &foe.AddComponent<Dummy>();
    // The target is entered by hand, so these tests do not depend on how enemies in range are
    // detected.
    tiers->GetTargetHolder()->SubsrideTarget(*dummy);
  }
  int Fired(std::size_t i) { return manager->weapons[i]->ShellsFired(); }
  /// Steps 10 ms frames until weapon i has fired `n` shells; the time it took.
  double Until(std::size_t i, int n) {
    double t0 = eng->time();
    // The limit of 1000 steps is 10 s of game time. A weapon that stays silent then fails the time
    // check instead of hanging the run.
    for (int k = 0; k < 1000 && Fired(i) < n; ++k) eng->Step(0.01);
    return eng->time() - t0;
  }
  game::PlayerTierManager* tiers = nullptr;
  game::WeaponManager* manager = nullptr;
  Dummy* dummy = nullptr;
};

TEST_F(Guns, OneVolleyAtATimeWithTheCyclesPauses) {
  const std::string& clip = manager->weapons[0]->shootSound.clip;
  ASSERT_FALSE(clip.empty());
  const long heard = vehicle_test::Heard(clip);
  Until(0, 1);
  EXPECT_EQ(vehicle_test::Heard(clip), heard + 1) << "the shot is heard";
  std::vector<game::Projectile*> flying;
  for (auto* p : eng->FindObjectsOfType<game::Projectile>())
    if (p->IsFlying()) flying.push_back(p);
  ASSERT_EQ(flying.size(), 1u);
  EXPECT_EQ(flying[0]->Damage(), 12) << "0.5 x 25 truncates to 12";
  // 100 ms volley, then 0.8 s before the next weapon.
  const double gap = Until(1, 1);
  EXPECT_NEAR(gap, 0.9, 0.03);
  EXPECT_EQ(Fired(0), 1);
  EXPECT_NEAR(Until(1, 3), 0.2, 0.03);
  // Its volley ends 300 ms after its first shell; 0.8 s; 0.25 s; then weapon 0 again.
  EXPECT_NEAR(Until(0, 2), 0.1 + 0.8 + 0.25, 0.04);
  EXPECT_EQ(Fired(1), 3);
}

TEST_F(Guns, NoShellGoesToTheOriginOnceTheTargetIsDead) {
  // Stops after the first of three shells, so the target dies in the middle of a volley. The half
  // second that follows would be enough for the other two, 100 ms apart.
  Until(1, 1);
  dummy->Die();
  Advance(0.5);
  EXPECT_EQ(Fired(1), 1) << "the rest of the volley had no target";
  // A full round trip back to weapon 0 takes far less than 3 s, so a new pass would have raised
  // its count to 2.
  Advance(3);
  EXPECT_EQ(Fired(0), 1) << "no enemy in range: no new pass";
}

TEST_F(Guns, ADeadVehicleStartsNoVolley) {
  // SetUp ends before the first shot, so the vehicle is dead when its cycle would start and both
  // counts must stay at 0.
  game::PlayerModel::Instance()->SetHealthPoints(0);
  Advance(2);
  EXPECT_EQ(Fired(0) + Fired(1), 0);
}

TEST_F(Guns, TheBonusGunDisarmsOnlyWhenAShellLeftAndRearmsAfterTheFlight) {
  auto& gun = Make("BonusGun").AddComponent<FakeBonusGun>();
  manager->bonusWeapon = &gun;
  auto* state = game::GameStateManager::Instance();
  auto tap = [&] {
    manager->OnTouchStarted();
    manager->OnTouchReleased();
  };
  tap();
  EXPECT_EQ(gun.shots, 0) << "outside the battle";
  manager->OnTouchStarted();
  state->ChangeState(game::GameState::Battle);
  manager->OnTouchReleased();
  EXPECT_EQ(gun.shots, 0) << "a press made before the battle fires nothing";
  manager->OnTouchReleased();
  EXPECT_EQ(gun.shots, 0) << "a release without its press in battle fires nothing";
  gun.fires = false;
  tap();
  EXPECT_TRUE(manager->IsCanShoot());
  gun.fires = true;
  tap();
  tap();
  EXPECT_EQ(gun.shots, 1);
  EXPECT_FALSE(manager->IsCanShoot());
  game::CameraHandler::Instance()->OnProjectileExplosed();
  Advance(0.45);
  EXPECT_FALSE(manager->IsCanShoot());
  Advance(0.1);
  EXPECT_TRUE(manager->IsCanShoot());
}

class VehicleWithAds : public testing_support::ServicesTest {
 protected:
  void Start() {
    // The services are made before the scene loads, so that the scene's objects find them when
    // they start.
    MakeServices();
    LoadGameScene();
    Advance(0.7);
  }
};

TEST_F(VehicleWithAds, ARewardedPurchaseTakesNoGems) {
  Start();
  auto* wallet = game::MoneyWallet::Instance();
  // Taking out the whole balance makes the purchase unaffordable. With a rewarded ad ready, the
  // button then has to offer the ad instead of the price.
  wallet->Get(wallet->GemCount(), game::MoneyType::Gem);
  mediation->rewarded()->MakeReady();
  auto* bar = engine::FindFirstObjectOfType<game::UpgradeBar>();
  bar->CheckButton(0);
  EXPECT_EQ(bar->button->ButtonState(), game::ButtonStates::ADS);
  const int price = UpgradeMenu::Instance()->CheckPrise(bar->upgradeType);
  bar->TryUpgrade();
  // The upgrade is given when the ad has finished, not when it is asked for. It counts like a paid
  // one: the price doubles and the count goes up, but the wallet stays at 0.
  mediation->FinishShow();
  Advance(0.3);
  EXPECT_EQ(wallet->GemCount(), 0);
  EXPECT_EQ(UpgradeMenu::Instance()->CheckPrise(bar->upgradeType), 2 * price);
  EXPECT_EQ(UpgradeMenu::Instance()->HealthStats().upgradesCount, 1);
}

TEST_F(VehicleWithAds, TheOfferComesWhenTheSeededRollIsWithinTheChance) {
  Start();
  mediation->rewarded()->MakeReady();
  auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
  int offers = 0;
  gold->TryShowVehiclePanel.Subscribe([&](game::GoldVehicleType) { ++offers; });
  int passed = 0, failed = 0;
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    engine::Random::InitState(seed);
    // Draws the number that CheckOffer will draw, then seeds again below so that it gets the same
    // one. This holds while the chance roll is the first draw CheckOffer makes; another draw
    // before it would break the prediction.
    const bool expected = engine::Random::Range(0, 101) <= 25;
    // An offer resets the chance to 0 and a failed roll leaves it alone, so each round brings it
    // back to 25 first.
    gold->IncreaseShowChance(25 - gold->Chance());
    engine::Random::InitState(seed);
    const int before = offers;
    gold->CheckOffer();
    EXPECT_EQ(offers - before, expected ? 1 : 0) << seed;
    EXPECT_EQ(gold->Chance(), expected ? 0 : 25) << seed;
    (expected ? passed : failed) += 1;
  }
  // Both outcomes have to occur among the twelve seeds, or the loop would have tested one branch
  // only.
  EXPECT_GT(passed, 0);
  EXPECT_GT(failed, 0);
}

TEST_F(VehicleWithAds, TheBonusLevelNeitherOffersNorWrites) {
  engine::WriteTextFileAtomic(folder / "Level", R"({"bonusMapType":0,"isBonusLevel":true,"level":6,"map":6})");
  // At 300 any roll from 0 to 100 would pass, and the ad is ready too, so the bonus level is the
  // one thing that holds the offer back. The unchanged file shows that the chance was not reset
  // either.
  engine::WriteTextFileAtomic(folder / "GoldPanelShowChance.json", R"({"chance":300})");
  Start();
  auto* gold = engine::FindFirstObjectOfType<game::GoldVehicleManager>();
  int offers = 0;
  gold->TryShowVehiclePanel.Subscribe([&](game::GoldVehicleType) { ++offers; });
  mediation->rewarded()->MakeReady();
  gold->CheckOffer();
  EXPECT_EQ(offers, 0);
  EXPECT_EQ(ReadFile(folder / "GoldPanelShowChance.json"), R"({"chance":300})");
}

// The whole way from the attack button: the vehicle is hit, its bar shows it,
// and its death brings the fail window.
TEST_F(VehicleWithAds, TheVehiclesHealthBarAndDeathReachTheLevelResult) {
  MakeServices();
  LoadGameScene();
  Advance(2.5);
  PressAttack(*eng);
  auto* bar = game::HealthBar::Instance();
  EXPECT_EQ(bar->BarGroup()->alpha(), 1) << "shown at the attack";
  auto* car = game::PlayerController::Instance();
  const int health = car->GetPlayerModel()->HealthPoints();
  car->GetDamage(health / 2);
  // Written as health - health / 2 because the division truncates: with 101 points the hit takes
  // 50 and the bar has to show 51.
  EXPECT_EQ(bar->healthText->text, std::to_string(health - health / 2));
  car->GetDamage(health);
  Advance(3);
  EXPECT_EQ(game::GameStateManager::Instance()->CurrentState(), game::GameState::Fail);
  EXPECT_EQ(bar->BarGroup()->alpha(), 0);
  auto* windows = engine::FindFirstObjectOfType<game::WindowsManager>();
  // Either window is accepted, since the request for a rating can be the current window after a
  // lost level.
  EXPECT_TRUE(windows->CurrentWindow() == game::WindowType::Fail || windows->CurrentWindow() == game::WindowType::RateUs);
}

}  // namespace

namespace {

// A fighter with a side that also counts how often it is run over, so one object can serve as
// enemy or friend.
class FakeSmashable : public targeting_test::FakeFighter, public game::ISmashable {
 public:
  int smashed = 0;
  void Smash() override { ++smashed; }
};

TEST_F(Vehicle, TheRamRunsOverEnemiesOnly) {
  Start();
  auto* car = game::PlayerController::Instance();
  auto make = [&](const char* name, game::FractionSide side, float x) -> FakeSmashable& {
    auto& g = Make(name);
    // Both bodies are placed just ahead of the vehicle, half a unit to either side, so that the
    // side they fight for is what decides the result.
    g.transform().SetPosition(car->Position() + engine::Vector3(x, 0.5f, 1));
    g.AddComponent<engine::SphereCollider>().radius = 0.4f;
    auto& s = g.AddComponent<FakeSmashable>();
    s.side = side;
    return s;
  };
  FakeSmashable& foe = make("Foe", game::FractionSide::Enemy, 0.5f);
  FakeSmashable& friendly = make("Friend", game::FractionSide::Support, -0.5f);
  Advance(0.1);
  // Exactly one, although the contact can last for several physics steps within the 0.1 s.
  EXPECT_EQ(foe.smashed, 1);
  EXPECT_EQ(friendly.smashed, 0);
}

TEST_F(Vehicle, TheBossBarHidesAtZeroOrBelowAndShowsTheNumber) {
  Start();
  game::BossBar* bar = game::BossBar::Instance();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Group()->alpha(), 0) << "hidden until a boss shows it";
  bar->SetSliderAplha(1);
  bar->SetMaxValue(5, 5);
  // The slider stops at its minimum, but the text shows the value as it was given, here -7.
  bar->SetCurrentValue(-7);
  EXPECT_EQ(bar->GetSlider()->value(), bar->GetSlider()->minValue());
  EXPECT_EQ(bar->healthText->text, "-7");
  EXPECT_EQ(bar->Group()->alpha(), 0);
  // Hiding is one-way: a positive value does not bring the bar back, and a boss has to set the
  // alpha again to show it.
  bar->SetCurrentValue(3);
  EXPECT_EQ(bar->Group()->alpha(), 0) << "a higher value does not show it again";
}


}  // namespace

namespace {

TEST_F(Vehicle, AnObstacleAheadHoldsTheVehicleUntilItTurnsAway) {
  Start(2.5);
  PressAttack(*eng);
  auto* car = game::PlayerController::Instance();
  // Turned to face along +z, the vehicle has the wall, 2.5 units further along that axis, straight
  // ahead.
  car->transform().SetRotation(engine::QuaternionIdentity());
  auto& wall = Make("Wall");
  // The ray that holds the vehicle looks for this layer, so a wall on another layer would not stop
  // the drive.
  wall.layer = V().obstacleLayer;
  wall.transform().SetPosition(car->Position() + engine::Vector3(0, 0.5f, 2.5f));
  wall.AddComponent<engine::BoxCollider>().size = {1, 1, 0.2f};
  auto& stick = Stick();
  engine::Rect r = stick.GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  engine::Pointer::Press(c);
  eng->Step();
  engine::Pointer::MoveTo(c + engine::Vector2(0, 100));
  Advance(0.2);
  EXPECT_LT(engine::Magnitude(car->Body()->velocity()), 0.1f) << "the ray meets the wall: no drive";
  engine::Pointer::MoveTo(c + engine::Vector2(100, 0));
  // A second is needed because the vehicle first has to turn until its ray misses the wall, and
  // then pick up speed.
  Advance(1.0);
  EXPECT_GT(engine::Magnitude(car->Body()->velocity()), 0.9f * V().unitData.moveSpeed) << "turned away, it drives";
  engine::Pointer::Release();
}

}  // namespace

namespace {

// The state an animator plays or fades into.
bool Plays(const engine::Animator& a, std::string_view state) {
  // During a fade the current state is still the old one, so the next state is read instead. Tests
  // can therefore check right after a change, without waiting for the blend. Just layer 0 is
  // looked at.
  return a.IsInTransition(0) ? a.GetNextAnimatorStateInfo(0).IsName(state) : a.GetCurrentAnimatorStateInfo(0).IsName(state);
}

TEST_F(Vehicle, TheVehicleAndItsGoldBodiesPlayTheirStates) {
  Start(2.5);
  auto* agent = game::PlayerController::Instance()->GetComponent<engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_FALSE(agent->enabled()) << "the crowd takes the vehicle from the attack on";
  PressAttack(*eng);
  EXPECT_TRUE(agent->enabled());
  auto* car = game::PlayerController::Instance();
  auto* animator = car->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  Frame();
  EXPECT_TRUE(Plays(*animator, "Walk")) << "no enemy in range yet";

  // The mecha walks while the stick is held and stands when it is let go.
  engine::FindFirstObjectOfType<game::GoldVehicleManager>()->TrySpawnGoldVehicle(game::GoldVehicleType::Mecha);
  Frame();
  auto* mecha = engine::FindFirstObjectOfType<game::MechaAnimHandler>();
  ASSERT_NE(mecha, nullptr);
  auto* legs = mecha->GetComponent<engine::Animator>();
  EXPECT_TRUE(Plays(*legs, "Idle"));
  engine::Rect r = Stick().GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  engine::Pointer::Press(c);
  eng->Step();
  engine::Pointer::MoveTo(c + engine::Vector2(0, 100));
  Advance(0.1);
  EXPECT_TRUE(Plays(*legs, "Move"));
  engine::Pointer::Release();
  Advance(0.1);
  EXPECT_TRUE(Plays(*legs, "Idle"));

  car->GetDamage(car->GetPlayerModel()->HealthPoints());
  Frame();
  EXPECT_FALSE(animator->enabled()) << "a wreck plays nothing";
}

TEST_F(Vehicle, AtVictoryTheVehiclePlaysItsVictory) {
  Start();
  auto* state = game::GameStateManager::Instance();
  state->ChangeState(game::GameState::Battle);
  state->ChangeState(game::GameState::Victory);
  // One frame is enough, because Plays() accepts a state that is still fading in.
  Frame();
  EXPECT_TRUE(Plays(*game::PlayerController::Instance()->GetComponent<engine::Animator>(), "Victory"));
}

}  // namespace

namespace {

// Both bars' records and the tier as a returning player has them.
void WriteRecords(const std::filesystem::path& folder, const game::VehicleContent& v, const UpgradeStats& health,
                  const UpgradeStats& damage, int tier) {
  auto record = [](const UpgradeStats& s) {
    return engine::Format(R"({{"prise":{0},"level":{1},"subLevel":{2},"pointToTier":{3},"upgradesCount":{4}}})", s.prise,
                          s.level, s.subLevel, s.pointToTier, s.upgradesCount);
  };
  engine::WriteTextFileAtomic(folder / v.health.saveKey, record(health));
  engine::WriteTextFileAtomic(folder / v.damage.saveKey, record(damage));
  engine::WriteTextFileAtomic(folder / v.tierSaveKey, engine::Format(R"({{"tier":{0}}})", tier));
}

// The load announces each bar with its own third, and the top tier from tier 6.
TEST_F(Vehicle, TheLoadAnnouncesEachBarsOwnProgressAndTheTopTierFromSix) {
  for (int tier : {5, 6}) {
    WriteRecords(folder, V(), {80, 2, 1, 2, 4}, {640, 3, 3, 3, 6}, tier);
    LoadGameScene();
    std::vector<std::string> seen;
    Menu().StatsUpgraded.Subscribe(
        [&](UpgradeType t, int p, bool max) { seen.push_back(engine::Format("{0} {1} {2}", t, p, max)); });
    Advance(0.7);
    ASSERT_GE(seen.size(), 2u);
    const std::string max = tier >= 6 ? "True" : "False";
    EXPECT_EQ(seen[0], "Damage 3 " + max) << "tier " << tier;
    EXPECT_EQ(seen[1], "Health 2 " + max) << "tier " << tier;
  }
}

TEST_F(Vehicle, TheNextTierCostsTheDamageBarsPrice) {
  WriteRecords(folder, V(), {999, 3, 3, 3, 6}, {300, 3, 3, 3, 6}, 1);
  Start();
  auto* panel = engine::FindFirstObjectOfType<game::UpgradeTierPanel>();
  EXPECT_EQ(panel->upgradePriseText->text, "300");
  auto* wallet = game::MoneyWallet::Instance();
  wallet->Add(300 - wallet->GemCount(), game::MoneyType::Gem);
  Menu().UpgradeTier();
  EXPECT_EQ(Menu().TierStats().tier, 2);
  EXPECT_EQ(wallet->GemCount(), 0);
}

// RandomVehicle draws 0..100: below 50 the mecha, from 50 the helicopter.
TEST_F(Vehicle, TheGoldVehicleDrawTurnsToTheHelicopterAtFifty) {
  for (int roll : {0, 49, 50, 100}) {
    std::uint32_t seed = 1;
    for (; seed < 200000; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(0, 101) == roll) break;
    }
    engine::Random::InitState(seed);
    EXPECT_EQ(game::GoldVehicleManager::RandomVehicle(),
              roll < 50 ? game::GoldVehicleType::Mecha : game::GoldVehicleType::Helicopter)
        << "a draw of " << roll;
  }
}

// The gold helicopter drives without a navigation agent: the wall at the
// ground's edge stops it.
TEST_F(Vehicle, TheLevelsEdgeStopsTheGoldHelicopter) {
  Start(2.5);
  PressAttack(*eng);
  engine::FindFirstObjectOfType<game::GoldVehicleManager>()->TrySpawnGoldVehicle(game::GoldVehicleType::Helicopter);
  auto* ground = engine::FindFirstObjectOfType<game::Ground>();
  ASSERT_NE(ground, nullptr);
  const float edge = ground->transform().position().x + ground->GetComponent<engine::BoxCollider>()->size.x / 2;
  auto* car = game::PlayerController::Instance();
  engine::Rect r = Stick().GetComponent<engine::RectTransform>()->ScreenRect();
  engine::Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
  engine::Pointer::Press(c);
  eng->Step();
  engine::Pointer::MoveTo(c + engine::Vector2(100, 0));
  Advance(2 * edge / V().unitData.moveSpeed);
  EXPECT_LT(car->Position().x, edge) << "still on the battlefield";
  EXPECT_GT(car->Position().x, edge - 5) << "it drove up to the edge";
  engine::Pointer::Release();
}

}  // namespace

namespace {

TEST_F(Guns, AWeaponWhoseMeshIsOffTakesNoPart) {
  manager->weapons[0]->meshRenderer->SetEnabled(false);
  Until(1, 1);
  Advance(2);
  EXPECT_EQ(Fired(0), 0);
  EXPECT_GT(Fired(1), 0);
}

TEST_F(Guns, ADoubleWeaponFiresFromBothMuzzlesEachShot) {
  auto* turret = manager->weapons[0]->transform().parent();
  auto& gun = turret->gameObject().CreateChild("DoubleGun");
  auto& left = gun.CreateChild("Left");
  left.transform().SetLocalPosition({-1, 0, 0});
  auto& right = gun.CreateChild("Right");
  right.transform().SetLocalPosition({1, 0, 0});
  auto& dw = gun.AddComponent<game::DoubleWeapon>();
  dw.shootPoint = &left.transform();
  dw.secondShootPoint = &right.transform();
  dw.projectilePool = "Bullet";
  dw.shootCount = 2;
  Frame();
  auto flying = [&] {
    std::vector<engine::Vector3> at;
    for (auto* p : eng->FindObjectsOfType<game::Projectile>())
      if (p->IsFlying()) at.push_back(p->transform().position());
    return at;
  };
  const std::size_t before = flying().size();
  dw.Shoot(10);
  const auto now = flying();
  ASSERT_EQ(now.size(), before + 2);
  auto near = [&](const engine::Transform& muzzle) {
    for (const auto& p : now)
      if (engine::Magnitude(p - muzzle.position()) < 1e-3f) return true;
    return false;
  };
  EXPECT_TRUE(near(left.transform()));
  EXPECT_TRUE(near(right.transform()));
  Advance(0.3);
  EXPECT_EQ(dw.ShellsFired(), 4);
  EXPECT_TRUE(dw.IsShooted());
}

// A tier body's turret turns from the attack until a loss; a gold body's
// turret turns whatever the state.
TEST_F(Guns, TurretsStopTurningAfterALossButAGoldTurretGoesOn) {
  auto* turret = manager->weapons[0]->transform().parent();
  auto* car = game::PlayerController::Instance();
  auto yawTo = [&](const engine::Transform& t) {
    const engine::Vector3 d = dummy->transform().position() - t.position();
    return engine::Atan2Deg(d.x, d.z);
  };
  auto yawOf = [](const engine::Transform& t) { return t.eulerAngles().y; };
  // The turn between two yaws, in degrees, whichever way round.
  auto gap = [](float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); };
  auto* state = game::GameStateManager::Instance();
  dummy->transform().SetPosition(car->Position() + engine::Vector3(8, 0, 0));
  Advance(0.5);
  EXPECT_GT(gap(yawOf(*turret), yawTo(*turret)), 45) << "still before the attack";
  state->ChangeState(game::GameState::Battle);
  Advance(1);
  EXPECT_LT(gap(yawOf(*turret), yawTo(*turret)), 1) << "turned towards the enemy";
  state->ChangeState(game::GameState::Fail);
  const float held = yawOf(*turret);
  dummy->transform().SetPosition(car->Position() + engine::Vector3(-8, 0, 0));
  Advance(1);
  EXPECT_LT(gap(yawOf(*turret), held), 1e-3) << "no turning after the loss";

  engine::FindFirstObjectOfType<game::GoldVehicleManager>()->TrySpawnGoldVehicle(game::GoldVehicleType::Mecha);
  Advance(1);
  auto* gold = tiers->CurrentBody()->GetComponentInChildren<game::GoldTowerRotater>();
  ASSERT_NE(gold, nullptr);
  EXPECT_LT(gap(yawOf(gold->transform()), yawTo(gold->transform())), 1);
}

}  // namespace
