/*
 * Checks the static operations of AdsManager against a fake mediation, and in the last test
 * against LocalAdMediation on the engine clock. A test adds a manager to an object and runs a
 * frame, after which requests reach the mediation that the fixture shares with it. FakeAdMediation
 * holds an ad open until FinishShow ends it, and the callback from Record then stores the answer
 * in calls. The manager and the stored banner switch are global state, so each test works in its
 * own data folder.
 */
#include "game/services/AdsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "platform/FakeAdMediation.h"
#include "platform/LocalAdMediation.h"
#include "support/EngineFixture.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace {

using game::AdsManager;
using EAdType = AdsManager::EAdType;
using EResultCode = AdsManager::EResultCode;
using platform::FakeAdMediation;

constexpr const char* NO_MANAGER = "[Quillfen] Ads Manager doesn't exist!";
constexpr const char* INSTIGATOR_GONE = "[Quillfen] Ads Instigator was destroyed or nulled";

// Stands in for the cooldown rules that come later.
struct CooldownAdsManager : AdsManager {
  using AdsManager::AdsManager;
  // Read at the moment of each request, so a test can change it after the manager has started.
  bool cooldownAllows = true;
  bool InterstitialCooldownAllows() const override { return cooldownAllows; }
};

class AdsManagerTest : public testing_support::EngineTest {
 protected:
  // The banner switch is kept in Prefs. A new folder for each test keeps a switch stored by one
  // from changing the banner of the next, and it must be set before a manager starts and reads the
  // switch.
  void SetUp() override {
    folder = testsupport::UniqueTempFolder();
    engine::DataFolder::Set(folder);
  }
  void TearDown() override {
    // With an error code, remove_all reports a failed clean-up here instead of throwing, so
    // leftovers on disk do not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A started manager, as the loader leaves it.
  CooldownAdsManager& StartManager() {
    auto& manager = Make("AdsManager").AddComponent<CooldownAdsManager>(fake);
    // The frame is required: adding the component alone neither makes the manager ready nor starts
    // the mediation.
    Frame();
    return manager;
  }
  // A callback that records each answer.
  AdsManager::Callback Record() {
    // The callback holds a pointer to the fixture, so it must not run after the test has ended.
    return [this](bool result) { calls.push_back(result); };
  }

  std::filesystem::path folder;
  std::shared_ptr<FakeAdMediation> fake = std::make_shared<FakeAdMediation>();
  std::vector<bool> calls;
};

TEST_F(AdsManagerTest, ReadyAfterTheFirstStartStepAndThenStartsTheMediation) {
  EXPECT_FALSE(AdsManager::Ready());
  Make("AdsManager").AddComponent<AdsManager>(fake);
  EXPECT_FALSE(AdsManager::Ready());
  Frame();
  EXPECT_TRUE(AdsManager::Ready());
  EXPECT_TRUE(fake->config.has_value());
  ASSERT_TRUE(fake->banner.has_value());
  // No switch is stored in the fresh folder, so the banner is set to show once loaded.
  EXPECT_TRUE(fake->banner->displayOnLoad);
  eng->SetBuildList({{"Game", [](engine::Scene&) {}}});
  // Loading a scene clears away ordinary scene objects, so staying ready afterwards means the
  // manager outlives the change.
  ASSERT_TRUE(eng->LoadScene(0));
  EXPECT_TRUE(AdsManager::Ready());
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItsOwnObject) {
  auto& first = StartManager();
  auto second = std::make_shared<FakeAdMediation>();
  // A Ref turns false once its object is destroyed, which makes it usable after the frame where a
  // plain reference would dangle.
  engine::Ref<engine::GameObject> secondObject = Make("AdsManager2");
  secondObject->AddComponent<AdsManager>(second);
  EXPECT_TRUE(log.Contains("[Quillfen] Two AdsManagers at the same time!", engine::LogLevel::Error));
  // The error is logged as soon as the second component is added; the object itself is gone after
  // this frame.
  Frame();
  EXPECT_FALSE(secondObject);
  // The second manager never got as far as starting its mediation, so two managers do not both
  // drive ads.
  EXPECT_FALSE(second->config.has_value());
  fake->interstitialReady = true;
  EXPECT_EQ(AdsManager::ShowInter("level_end"), EResultCode::OK);
  EXPECT_EQ(fake->interstitialShows, 1);
  EXPECT_TRUE(first.IsAlive());
}

TEST_F(AdsManagerTest, WithoutAManagerEveryOperationAnswersAndLogs) {
  auto& caller = Make("caller");
  EXPECT_FALSE(AdsManager::Ready());
  EXPECT_EQ(AdsManager::ShowInter(&caller, Record(), "level_end"), EResultCode::ERROR);
  EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, true));
  AdsManager::CancelAllAds(true, true);
  AdsManager::ToggleBanner(true);
  EXPECT_TRUE(log.Contains(NO_MANAGER, engine::LogLevel::Error));
  // Without a manager the banner switch is not stored either, so the request to cancel ads has no
  // effect on a later run.
  EXPECT_FALSE(engine::Prefs::HasKey(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY));
  EXPECT_TRUE(calls.empty());
}

// ---------------------------------------------------------------- ShowInter

struct InterCase {
  // Serves as the name of the test instance and as the expected text of the result code, so it
  // must match the enumerator exactly.
  const char* name;
  bool managerExists;
  bool intersOn;
  bool cooldownAllows;
  bool loaded;
  EResultCode expected;
};

class AdsManagerShowInter : public AdsManagerTest, public ::testing::WithParamInterface<InterCase> {};

// Each row fails one check and every check after it, so the row's code proves
// the order.
TEST_P(AdsManagerShowInter, FirstFailingCheckDecidesAndOnlyOkCallsBack) {
  const InterCase& c = GetParam();
  fake->interstitialReady = c.loaded;
  if (c.managerExists) {
    auto& manager = StartManager();
    manager.cooldownAllows = c.cooldownAllows;
    // The first flag switches off interstitials and the second banners. Banners stay on here
    // because they play no part in these checks.
    if (!c.intersOn) AdsManager::CancelAllAds(true, false);
  }
  auto& caller = Make("caller");
  EXPECT_EQ(AdsManager::ShowInter(&caller, Record(), "level_end"), c.expected);
  // Runs for refused requests too, so a callback wrongly kept from a refusal would be heard here.
  fake->FinishShow();
  Frame();
  bool ok = c.expected == EResultCode::OK;
  EXPECT_EQ(fake->interstitialShows, ok ? 1 : 0);
  EXPECT_EQ(calls, ok ? std::vector<bool>{true} : std::vector<bool>{});
  EXPECT_EQ(engine::Format("{0}", c.expected), c.name);
}

// From the failing check onwards each row's flags are false. ON_COOLDOWN, for example, also has
// nothing loaded, so checking the load first would give NOT_LOADED and fail that row.
INSTANTIATE_TEST_SUITE_P(Ads, AdsManagerShowInter,
                         ::testing::Values(InterCase{"ERROR", false, false, false, false, EResultCode::ERROR},
                                           InterCase{"ADS_FREE", true, false, false, false, EResultCode::ADS_FREE},
                                           InterCase{"ON_COOLDOWN", true, true, false, false,
                                                     EResultCode::ON_COOLDOWN},
                                           InterCase{"NOT_LOADED", true, true, true, false, EResultCode::NOT_LOADED},
                                           InterCase{"OK", true, true, true, true, EResultCode::OK}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, CancelAllAdsStopsIntersAndBannersForGood) {
  StartManager();
  // An interstitial is ready, so ADS_FREE below can come only from the switch and not from a
  // missing ad.
  fake->interstitialReady = true;
  ASSERT_TRUE(fake->bannerVisible);
  AdsManager::CancelAllAds(true, true);

  EXPECT_FALSE(fake->bannerVisible);
  // The default passed is 1, so reading 0 proves that the value was really stored.
  EXPECT_EQ(engine::Prefs::GetInt(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY, 1), 0);
  auto& caller = Make("caller");
  EXPECT_EQ(AdsManager::ShowInter(&caller, Record(), "level_end"), EResultCode::ADS_FREE);
  EXPECT_EQ(AdsManager::ShowInter("level_end"), EResultCode::ADS_FREE);
  fake->FinishShow();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(fake->interstitialShows, 0);
  // With true the answer respects the switch and is false. With false on the next line it reports
  // just whether an ad is loaded, and one still is.
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, true));
  EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER, false));
  AdsManager::ToggleBanner(true);
  EXPECT_FALSE(fake->bannerVisible);
}

TEST_F(AdsManagerTest, ABannerCreatedAfterTheSwitchInALaterRunStaysHidden) {
  // Must be stored before the manager starts, since the banner takes its displayOnLoad setting
  // when it is created.
  engine::Prefs::SetInt(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY, 0);
  StartManager();
  ASSERT_TRUE(fake->banner.has_value());
  EXPECT_FALSE(fake->banner->displayOnLoad);
  AdsManager::ToggleBanner(true);  // banners were not switched off in this run
  EXPECT_TRUE(fake->bannerVisible);
  // Banners are not reported as loaded whichever flag is given, even though this one is visible.
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::BANNER, true));
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::BANNER, false));
}

// ------------------------------------------------------- rewarded / substitution

struct RewardCase {
  const char* name;
  // Decides which ad is shown: a ready rewarded ad is preferred, and otherwise the interstitial
  // takes its place.
  bool rewardedReady;
  FakeAdMediation::RewardedOutcome rewarded;
  FakeAdMediation::InterstitialOutcome interstitial;
  bool expectedCallback;
};

class AdsManagerSubstitution : public AdsManagerTest, public ::testing::WithParamInterface<RewardCase> {};

// Interstitials are switched off first: the stand-in interstitial ignores it.
TEST_P(AdsManagerSubstitution, ShowsWhatIsLoadedAndCallsBackOnce) {
  const RewardCase& c = GetParam();
  StartManager();
  AdsManager::CancelAllAds(true, true);
  fake->rewardedReady = c.rewardedReady;
  // The interstitial is ready in every row, so rows with a rewarded ad also prove that it comes
  // first.
  fake->interstitialReady = true;
  fake->rewardedOutcome = c.rewarded;
  fake->interstitialOutcome = c.interstitial;
  auto& caller = Make("caller");

  EXPECT_TRUE(AdsManager::ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  EXPECT_EQ(fake->rewardedShows, c.rewardedReady ? 1 : 0);
  EXPECT_EQ(fake->interstitialShows, c.rewardedReady ? 0 : 1);
  // An accepted request does not call back at once; the answer waits until the ad ends.
  EXPECT_TRUE(calls.empty());
  fake->FinishShow();
  EXPECT_EQ(calls, std::vector<bool>{c.expectedCallback});
}

using RO = FakeAdMediation::RewardedOutcome;
using IO = FakeAdMediation::InterstitialOutcome;
INSTANTIATE_TEST_SUITE_P(Ads, AdsManagerSubstitution,
                         ::testing::Values(RewardCase{"RewardEarned", true, RO::Earned, IO::Closed, true},
                                           RewardCase{"RewardClosedEarly", true, RO::ClosedEarly, IO::Closed, false},
                                           RewardCase{"RewardNotDisplayed", true, RO::DisplayFailed, IO::Closed, false},
                                           RewardCase{"InterClosed", false, RO::Earned, IO::Closed, true},
                                           RewardCase{"InterNotDisplayed", false, RO::Earned, IO::DisplayFailed,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, SubstitutionWithNothingLoadedIsFalseAndNeverCallsBack) {
  StartManager();
  auto& caller = Make("caller");
  EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  EXPECT_EQ(fake->rewardedShows + fake->interstitialShows, 0);
  fake->rewardedReady = true;  // a late load does not revive the refused request
  fake->FinishShow();
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsManagerTest, AnInstigatorDestroyedBeforeTheRequestShowsNothing) {
  StartManager();
  // Both ads are ready, so the refusals below must come from the instigator.
  fake->rewardedReady = fake->interstitialReady = true;
  eng->SetBuildList({{"Level", [](engine::Scene& s) { s.CreateGameObject("caller"); }},
                     {"Other", [](engine::Scene&) {}}});
  ASSERT_TRUE(eng->LoadScene(0));
  // A plain pointer is kept on purpose to pass a destroyed object. It stays usable only until the
  // end of the frame, so no Frame call may come before its last use.
  engine::GameObject* caller = eng->activeScene().roots().front().get();
  // A synchronous load destroys the old objects at once and frees them at the end of the frame.
  ASSERT_TRUE(eng->LoadScene(1));
  ASSERT_FALSE(caller->IsAlive());
  EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(caller, Record(), "revive"));
  EXPECT_FALSE(AdsManager::ShowRewardedWithSubstitution(nullptr, Record(), "revive"));
  EXPECT_EQ(fake->rewardedShows + fake->interstitialShows, 0);
}

TEST_F(AdsManagerTest, AnInstigatorDestroyedWhileTheAdShowsLosesItsCallback) {
  StartManager();
  fake->rewardedReady = true;
  auto& caller = Make("caller");
  ASSERT_TRUE(AdsManager::ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  // The request was already accepted, so this covers the second check, made when the ad ends and
  // the callback is due.
  engine::Destroy(caller);
  Frame();
  fake->FinishShow();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains(INSTIGATOR_GONE, engine::LogLevel::Warning));
}

TEST_F(AdsManagerTest, ANewShowReplacesTheWaitingCallback) {
  StartManager();
  fake->interstitialReady = fake->rewardedReady = true;
  auto& first = Make("first");
  auto& second = Make("second");
  std::vector<bool> firstCalls;
  ASSERT_EQ(AdsManager::ShowInter(&first, [&](bool r) { firstCalls.push_back(r); }, "level_end"), EResultCode::OK);
  ASSERT_TRUE(AdsManager::ShowRewardedWithSubstitution(&second, Record(), "revive"));
  fake->FinishShow();
  fake->interstitialOutcome = FakeAdMediation::InterstitialOutcome::Closed;
  // Set by hand because the fake tracks a single showing ad, and the rewarded one has taken the
  // interstitial's place.
  fake->showing = FakeAdMediation::Showing::Interstitial;  // the first ad's late close
  fake->FinishShow();
  EXPECT_TRUE(firstCalls.empty());
  EXPECT_EQ(calls, std::vector<bool>{true});
  // A replaced callback is dropped silently; the warning is for instigators that were destroyed.
  EXPECT_FALSE(log.Contains(INSTIGATOR_GONE));
}

TEST_F(AdsManagerTest, TheLocalMediationLoadsAndPlaysOnTheEngineClock) {
  // Here an ad takes 2 s to load and plays for 1 s. At 1.5 s nothing is loaded, at 2.5 s both ads
  // are; a show started then is still running after 0.5 s and has ended after 1.5 s.
  auto local = std::make_shared<platform::LocalAdMediation>(platform::LocalAdMediationSettings{2.0, 1.0});
  Make("AdsManager").AddComponent<AdsManager>(local);
  Frame();
  Advance(1.5);
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::INTER, false));
  Advance(1.0);
  EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
  EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::INTER, true));
  EXPECT_TRUE(local->IsBannerVisible());

  auto& caller = Make("caller");
  ASSERT_TRUE(AdsManager::ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  // The loaded ad is used up as soon as it starts to show, not when it ends.
  EXPECT_FALSE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
  Advance(0.5);
  EXPECT_TRUE(calls.empty());
  Advance(1.0);
  EXPECT_EQ(calls, std::vector<bool>{true});
  // The next ad is loaded without being asked for, and 2.5 s is enough for another 2 s load.
  Advance(2.5);
  EXPECT_TRUE(AdsManager::HasLoadedAd(EAdType::REWARDED, false));
}

}  // namespace
