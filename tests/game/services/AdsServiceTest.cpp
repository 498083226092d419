#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/services/AdButtons.h"
#include "game/services/LevelPlayComp.h"
#include "game/services/TermsAndPrivacyPolicyFlow.h"
#include "game/ui/Settings.h"
#include "platform/HttpHead.h"
#include "support/LoopbackHttpServer.h"
#include "support/SentParams.h"
#include "support/ServicesFixture.h"

namespace {

using game::AdsManager;
using EAdType = AdsManager::EAdType;
using EResultCode = AdsManager::EResultCode;
using platform::ShowStep;

constexpr const char* INSTIGATOR_GONE = "[Quillfen] Ads Instigator was destroyed or nulled";

class AdsService : public testing_support::ServicesTest {
 protected:
  void ServicesMade() override {
    auto& listener = Make("listener");
    engine::DontDestroyOnLoad(listener);
    game::AdsService& ads = *testing_support::BoundAds();
    ads.e_onAdShown.Subscribe(listener, [this](const game::AdInfo& i) { shown.push_back(i.Availability); });
    ads.e_onAdDisplayError.Subscribe(
        listener, [this](const platform::AdInfo&, const platform::AdError&, EAdType, const std::string& placement) {
          order += "error:" + placement + " ";
        });
    ads.e_onAdShown.Subscribe(listener, [this](const game::AdInfo& i) { order += "shown:" + i.Placement + " "; });
  }
  AdsManager::Callback Record() {
    return [this](bool result) { calls.push_back(result); };
  }
  std::vector<bool> calls;
  std::vector<std::string> shown;
  std::string order;
};

TEST_F(AdsService, RewardedVideoEndingsCallBackOnceAndLabelTheShownEvent) {
  struct Case {
    ShowStep step;
    bool callback;
    const char* availability;
  };
  for (Case c : {Case{ShowStep::RewardThenClose, true, "watched"}, Case{ShowStep::CloseOnly, false, "canceled"},
                 Case{ShowStep::DisplayFailure, false, "canceled"}}) {
    mediation->script.rewarded.shows = {c.step};
    if (!AdsManager::Exist()) MakeServices();
    calls.clear();
    shown.clear();
    mediation->rewarded()->script.shows = {c.step};
    mediation->rewarded()->MakeReady();
    auto& caller = Make("caller");
    ASSERT_EQ(AdsManager::Instance().ShowRewarded(&caller, Record(), "revive"), EResultCode::OK);
    mediation->FinishShow();
    Frame();
    EXPECT_EQ(calls, std::vector<bool>{c.callback});
    EXPECT_EQ(shown, std::vector<std::string>{c.availability});
  }
}

TEST_F(AdsService, InterstitialDisplayFailureCallsBackTrueAfterTheErrorAndTheShownEvent) {
  MakeServices();
  mediation->interstitial()->script.shows = {ShowStep::DisplayFailure};
  mediation->interstitial()->MakeReady();
  auto& caller = Make("caller");
  ASSERT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "level_end"), EResultCode::OK);
  Frame();
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(order, "error:level_end shown:level_end ");
  // The between-interstitials cooldown restarted.
  game::ICDData rules;
  rules.cooldownSession = 0;
  rules.cooldownBetween = 30;
  AdsManager::Instance().UpdateICDData(&rules);
  mediation->interstitial()->MakeReady();
  EXPECT_EQ(AdsManager::Instance().ShowInter("level_end"), EResultCode::ON_COOLDOWN);
}

TEST_F(AdsService, ShowRewardedWithNothingLoadedChecksTheInternetOnceAndRaisesNothing) {
  testing_support::LoopbackHttpServer server(200);
  internetCheckUrl = server.Url();
  reachability->reachable = true;
  MakeServices();
  int available = 0;
  auto& listener = Make("l2");
  AdsManager::Instance().e_onAdAvailable.Subscribe(listener, [&](const game::AdInfo&) { ++available; });
  auto& caller = Make("caller");
  EXPECT_EQ(AdsManager::Instance().ShowRewarded(&caller, Record(), "revive"), EResultCode::NOT_LOADED);
  for (int i = 0; i < 400 && server.Requests() == 0; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_EQ(server.LastMethod(), "HEAD");
  EXPECT_EQ(available, 0);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsService, ResultCodesFollowTheCheckOrder) {
  auto& caller = Make("caller");
  EXPECT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "x"), EResultCode::ERROR);
  MakeServices();
  game::ICDData closed;
  closed.cooldownSession = 100000;
  AdsManager::Instance().UpdateICDData(&closed);
  AdsManager::Instance().CancelAllAds(true, false);
  EXPECT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "x"), EResultCode::ADS_FREE);  // off and on cooldown
  AdsManager::Destroy(false);
  Frame();
  MakeServices();
  AdsManager::Instance().UpdateICDData(&closed);
  EXPECT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "x"), EResultCode::ON_COOLDOWN);  // also nothing loaded
  game::ICDData open;
  open.cooldownSession = open.cooldownBetween = 0;
  AdsManager::Instance().UpdateICDData(&open);
  EXPECT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "x"), EResultCode::NOT_LOADED);
  mediation->interstitial()->MakeReady();
  EXPECT_EQ(AdsManager::Instance().ShowInter(&caller, Record(), "x"), EResultCode::OK);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsService, ASecondManagerDestroysItselfAndLeavesTheFirst) {
  MakeServices();
  AdsManager* first = testing_support::BoundAds();
  auto& other = Make("AdsManager2");
  engine::Ref<engine::GameObject> otherRef(&other);
  game::AdsManager::AddTo(other, platforms());
  Frame();
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(testing_support::BoundAds(), first);
  EXPECT_TRUE(log.sink().Contains("[Quillfen] Two AdsManagers at the same time!", engine::LogLevel::Error));
}

// Destroy forgets the manager at once, though its object lives to the end of
// the frame: a manager made in the same frame is the instance, not a second one.
TEST_F(AdsService, DestroyForgetsTheManagerAtOnce) {
  MakeServices();
  engine::Ref<engine::GameObject> first(&testing_support::BoundAds()->gameObject());
  AdsManager::Destroy(false);
  EXPECT_FALSE(AdsManager::Exist());
  EXPECT_EQ(AdsManager::Instance().GetCooldownBetweenInters(), 0);
  EXPECT_TRUE(first);

  auto& next = Make("AdsManager2");
  AdsManager& made = game::AdsManager::AddTo(next, platforms());
  EXPECT_EQ(testing_support::BoundAds(), &made);
  Frame();
  EXPECT_FALSE(first);
  EXPECT_EQ(testing_support::BoundAds(), &made);
  EXPECT_FALSE(log.sink().Contains("[Quillfen] Two AdsManagers at the same time!", engine::LogLevel::Error));
}

// Asking for the service with none bound makes nothing: the answer is the null service.
TEST_F(AdsService, WithoutAManagerTheInstanceIsTheNullServiceAndNoManagerIsMade) {
  game::AdsService& ads = AdsManager::Instance();
  EXPECT_FALSE(ads.Exists());
  EXPECT_EQ(&ads, &game::AdsService::Null());
  Advance(1);
  EXPECT_FALSE(AdsManager::Exist());
  EXPECT_TRUE(eng->FindObjectsOfType<AdsManager>().empty());
}

TEST_F(AdsService, AnInstigatorDestroyedWhileTheAdShowsLosesItsCallback) {
  MakeServices();
  mediation->rewarded()->MakeReady();
  auto& caller = Make("caller");
  ASSERT_TRUE(AdsManager::Instance().ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  engine::Destroy(caller);
  Frame();
  mediation->FinishShow();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(shown, std::vector<std::string>{"watched"});  // the events are still raised
  EXPECT_TRUE(log.sink().Contains(INSTIGATOR_GONE, engine::LogLevel::Warning));
}

TEST_F(AdsService, SubstitutedInterstitialIgnoresTheSwitchAndCallsBackTrue) {
  MakeServices();
  AdsManager::Instance().CancelAllAds(true, true);
  mediation->interstitial()->MakeReady();
  auto& caller = Make("caller");
  EXPECT_TRUE(AdsManager::Instance().ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  mediation->FinishShow();
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(order, "shown:revive_i ");
}

TEST_F(AdsService, CancelAllAdsHidesTheBannerAndKeepsALaterOneHidden) {
  MakeServices();
  Frame();
  ASSERT_NE(mediation->banner(), nullptr);
  EXPECT_TRUE(mediation->banner()->IsVisible());
  AdsManager::Instance().CancelAllAds(true, true);
  EXPECT_FALSE(mediation->banner()->IsVisible());
  EXPECT_EQ(engine::Prefs::GetInt(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY, 1), 0);
  AdsManager::Instance().ToggleBanner(true);
  EXPECT_FALSE(mediation->banner()->IsVisible());
  EXPECT_FALSE(AdsManager::Instance().HasLoadedAd(EAdType::BANNER, false));
}

// A component injected where no manager is bound gets the null service: every
// request answers as "no ads", nothing is shown or stored, and the missing
// manager is reported once however often it is asked.
TEST_F(AdsService, WithoutAManagerEveryOperationAnswersAndLogsOnce) {
  constexpr const char* MISSING = "[Quillfen] Ads Manager doesn't exist!";
  auto& caller = Make("caller");
  auto& button = Make("InterButton");
  auto& click = button.AddComponent<engine::Button>();
  button.AddComponent<game::InterstitialButton>();
  InjectAll();
  Frame();
  click.onClick.Invoke();
  EXPECT_TRUE(log.sink().Contains(MISSING, engine::LogLevel::Error));
  EXPECT_FALSE(log.sink().Contains("[Quillfen] Inter was shown"));

  game::AdsService& ads = AdsManager::Instance();
  EXPECT_FALSE(ads.Ready());
  EXPECT_EQ(ads.ShowInter(&caller, Record(), "level_end"), EResultCode::ERROR);
  EXPECT_EQ(ads.ShowRewarded(&caller, Record(), "revive"), EResultCode::ERROR);
  EXPECT_EQ(ads.ShowInterForced(&caller, Record(), "level_end"), EResultCode::ERROR);
  EXPECT_FALSE(ads.ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  EXPECT_FALSE(ads.ShowInterWithSubstitution(&caller, Record(), "level_end"));
  EXPECT_FALSE(ads.HasLoadedAd(EAdType::REWARDED, true));
  EXPECT_EQ(ads.CooldownLeft(), -1.0f);
  EXPECT_EQ(ads.Mediation(), nullptr);
  EXPECT_TRUE(ads.IsNetworkReachable());
  EXPECT_FALSE(ads.IsGDPR());
  ads.CancelAllAds(true, true);
  ads.ToggleBanner(true);
  ads.SetTutorialComplete(true);
  ads.ShowCMPFlow();
  int missing = 0;
  for (const auto& line : log.lines()) missing += line.text == MISSING;
  EXPECT_EQ(missing, 1);
  EXPECT_FALSE(engine::Prefs::HasKey(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY));
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsService, WithoutAManagerTheTutorialsRecordSaysSoInItsOwnWords) {
  AdsManager::Instance().SetTutorialComplete(true);
  EXPECT_TRUE(log.sink().Contains("[Quillfen] AdsManager doesn't exist!", engine::LogLevel::Error));
  EXPECT_FALSE(log.sink().Contains("[Quillfen] Ads Manager doesn't exist!"));
}

TEST_F(AdsService, SubstitutionWithNothingLoadedIsFalseAndNeverCallsBack) {
  MakeServices();
  auto& caller = Make("caller");
  EXPECT_FALSE(AdsManager::Instance().ShowRewardedWithSubstitution(&caller, Record(), "revive"));
  EXPECT_EQ(mediation->rewarded()->shows + mediation->interstitial()->shows, 0);
  mediation->rewarded()->MakeReady();  // a late load does not revive the refused request
  Frame();
  mediation->FinishShow();
  EXPECT_TRUE(calls.empty());
}

TEST_F(AdsService, AnInstigatorDestroyedBeforeTheRequestShowsNothing) {
  MakeServices();
  mediation->rewarded()->MakeReady();
  mediation->interstitial()->MakeReady();
  eng->SetBuildList({{"Level", [](engine::Scene& s) { s.CreateGameObject("caller"); }},
                     {"Other", [](engine::Scene&) {}}});
  ASSERT_TRUE(eng->LoadScene(0));
  engine::GameObject* caller = eng->activeScene().roots().front().get();
  // A synchronous load destroys the old objects at once and frees them at the end of the frame.
  ASSERT_TRUE(eng->LoadScene(1));
  ASSERT_FALSE(caller->IsAlive());
  EXPECT_FALSE(AdsManager::Instance().ShowRewardedWithSubstitution(caller, Record(), "revive"));
  EXPECT_FALSE(AdsManager::Instance().ShowRewardedWithSubstitution(nullptr, Record(), "revive"));
  EXPECT_EQ(mediation->rewarded()->shows + mediation->interstitial()->shows, 0);
}

TEST_F(AdsService, ANewShowReplacesTheWaitingCallback) {
  MakeServices();
  mediation->interstitial()->MakeReady();
  mediation->rewarded()->MakeReady();
  auto& first = Make("first");
  auto& second = Make("second");
  std::vector<bool> firstCalls;
  ASSERT_EQ(AdsManager::Instance().ShowInter(&first, [&](bool r) { firstCalls.push_back(r); }, "level_end"),
            EResultCode::OK);
  ASSERT_TRUE(AdsManager::Instance().ShowRewardedWithSubstitution(&second, Record(), "revive"));
  mediation->rewarded()->FinishShow();
  mediation->interstitial()->FinishShow();  // the first ad's late close
  EXPECT_TRUE(firstCalls.empty());
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_EQ(shown, std::vector<std::string>{"watched"});  // the replaced record is gone
}

// Both endings of a rewarded video restart the gap before the next interstitial.
TEST_F(AdsService, ARewardedVideoEndRestartsTheInterstitialCooldown) {
  for (ShowStep step : {ShowStep::RewardThenClose, ShowStep::CloseOnly}) {
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      Frame();
    }
    MakeServices();
    SCOPED_TRACE(static_cast<int>(step));
    game::ICDData rules;
    rules.cooldownSession = 0;
    rules.cooldownBetween = 30;
    AdsManager::Instance().UpdateICDData(&rules);
    mediation->interstitial()->MakeReady();
    ASSERT_TRUE(AdsManager::Instance().HasLoadedAd(EAdType::INTER, true));  // nothing shown yet in this run
    mediation->rewarded()->script.shows = {step};
    mediation->rewarded()->MakeReady();
    auto& caller = Make("caller");
    ASSERT_EQ(AdsManager::Instance().ShowRewarded(&caller, Record(), "revive"), EResultCode::OK);
    mediation->rewarded()->FinishShow();
    Frame();
    EXPECT_FALSE(AdsManager::Instance().HasLoadedAd(EAdType::INTER, true));
    EXPECT_EQ(AdsManager::Instance().ShowInter("level_end"), EResultCode::ON_COOLDOWN);
    Advance(30.5);
    EXPECT_EQ(AdsManager::Instance().ShowInter("level_end"), EResultCode::OK);
  }
}

TEST_F(AdsService, TheInterstitialLoadedCheckHonoursTheSwitchOnlyWhenAsked) {
  MakeServices();
  mediation->interstitial()->MakeReady();
  EXPECT_TRUE(AdsManager::Instance().HasLoadedAd(EAdType::INTER, true));
  AdsManager::Instance().CancelAllAds(true, false);
  EXPECT_FALSE(AdsManager::Instance().HasLoadedAd(EAdType::INTER, true));
  EXPECT_TRUE(AdsManager::Instance().HasLoadedAd(EAdType::INTER, false));
}

// A banner that loads while banners are off is no banner shown.
TEST_F(AdsService, ABannerLoadedWhileBannersAreOffSendsNoBannerShown) {
  int loads = 0;
  for (bool bannersOff : {false, true}) {
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      Frame();
    }
    engine::Prefs::DeleteKey(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY);
    trace.clear();
    mediation = std::make_shared<platform::ScriptedAdMediation>(testing_support::InstantAds());
    mediation->script.banner = {platform::LoadStep::Kind::Ok, 0, 2.0};
    MakeServices();
    SCOPED_TRACE(bannersOff);
    ASSERT_NE(mediation->banner(), nullptr);
    loads = 0;
    testing_support::BoundAds()->levelPlayComp()->e_onBannerAdLoaded.Subscribe(
        *testing_support::BoundAds(), [&](const platform::AdInfo&) { ++loads; });
    if (bannersOff) AdsManager::Instance().CancelAllAds(false, true);
    Advance(3);
    ASSERT_EQ(loads, 1);
    EXPECT_EQ(trace.find("event:banner_shown ") != std::string::npos, !bannersOff) << trace;
  }
}

// ---------------------------------------------------------------- the wrapper

class MediationWrapper : public testing_support::ServicesTest {};

TEST_F(MediationWrapper, StartFailuresRetryEveryTenSecondsAndReportOnce) {
  mediation->script.initFailures = 3;
  MakeServices();
  std::vector<double> attempts{0};
  for (int seen = 1; eng->realtime() < 40;) {
    Frame();
    if (mediation->initAttempts > seen) {
      seen = mediation->initAttempts;
      attempts.push_back(eng->realtime());
    }
  }
  ASSERT_EQ(attempts.size(), 4u);  // the first and three retries, the last one a success
  for (std::size_t i = 2; i < attempts.size(); ++i) EXPECT_NEAR(attempts[i] - attempts[i - 1], 10.0, 0.1);
  EXPECT_NE(mediation->rewarded(), nullptr);
  // One failure event, then the success.
  std::vector<std::string> reports;
  for (const auto& e : analytics->events)
    if (e.name == "LevelPlayInit") reports.push_back(testing_support::ParamsOf(e).begin().key());
  EXPECT_EQ(reports, (std::vector<std::string>{"init_failed", "init_success"}));
}

// The error code sets the wait before the next request: more than 60 s for 627 and more than 5 s
// for 509.
TEST_F(MediationWrapper, LoadFailureCodesSetWhenTheAdIsAskedForAgain) {
  for (int code : {627, 509}) {
    // Must be in place before MakeServices, because the first load is requested during the start.
    mediation->script.rewarded.loads = {platform::LoadStep{platform::LoadStep::Kind::Fail, code, 0}};
    mediation->script.interstitial.loads = {platform::LoadStep{platform::LoadStep::Kind::Silent, 0, 0}};
    // The second code needs a new manager and a new ad, or the request count would carry over from
    // the first.
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      Frame();
    }
    MakeServices();
    SCOPED_TRACE(code);
    auto* ad = mediation->rewarded();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->loadRequests, 1);
    // The checks run every 5 s from the start; the request came just after
    // the start, so the check at 10 s is the first one more than 5 s after it.
    Advance(10.5);
    // For 509 the check at 5 s comes slightly too early, so the one at 10 s makes the second
    // request. For 627 neither check is late enough.
    EXPECT_EQ(ad->loadRequests, code == 627 ? 1 : 2);
    if (code == 627) {
      Advance(50);  // the check at 60 s is just short of 60 s since the request
      EXPECT_EQ(ad->loadRequests, 1);
      // The clock goes from 60.5 s to 65.5 s and passes the check at 65 s, the first one more than
      // 60 s after the request.
      Advance(5);
      EXPECT_EQ(ad->loadRequests, 2);
    }
  }
}

TEST_F(MediationWrapper, ABannerWithTheStoredSwitchOffStaysHidden) {
  // Stands for a switch stored by an earlier run, so it has to be written before the services
  // start.
  engine::Prefs::SetInt(AdsManager::DISPLAY_BANNER_ON_LOAD_KEY, 0);
  MakeServices();
  Advance(1);
  ASSERT_NE(mediation->banner(), nullptr);
  EXPECT_FALSE(mediation->banner()->config.displayOnLoad);
  EXPECT_FALSE(mediation->banner()->IsVisible());
}

// ---------------------------------------------------------------- consent flow

class ConsentFlow : public testing_support::ServicesTest {
 protected:
  game::TermsAndPrivacyPolicyFlow* flow() {
    return AdsManager::Exist() ? testing_support::BoundAds()->GetComponent<game::TermsAndPrivacyPolicyFlow>() : nullptr;
  }
  int panels() { return static_cast<int>(eng->FindObjectsOfType<game::UITermsPanel>().size()); }
};

TEST_F(ConsentFlow, SilencePastTheTimeOutShowsThePanelOnceAndALateAnswerRaisesNothing) {
  consent->script.updateDelay = 15;  // answers, but too late
  MakeServices();
  int results = 0;
  flow()->e_onTermsAccepted.Subscribe(*flow(), [&](bool) { ++results; });
  Advance(10.2);
  EXPECT_TRUE(log.sink().Contains("[Quillfen] UMP GatherConsent timeout!", engine::LogLevel::Warning));
  EXPECT_EQ(panels(), 1);
  EXPECT_FALSE(AdsManager::Instance().Ready());
  Advance(6);  // the late answer
  EXPECT_EQ(panels(), 1);
  EXPECT_EQ(results, 0);
  flow()->panel()->AcceptButton->Click();
  Frame();
  EXPECT_EQ(results, 1);
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_EQ(engine::Prefs::GetInt(game::TermsAndPrivacyPolicyFlow::TermsAcceptedKey), 1);
  EXPECT_EQ(panels(), 0);
}

// The flow is kept across loads; the scene loaded last names its canvas.
TEST_F(ConsentFlow, ThePanelGoesOnTheCanvasOfTheSceneLoadedLast) {
  consent->script.updateDelay = 1;
  consent->script.statusAfterUpdate = platform::ConsentStatus::NotRequired;
  MakeServices();
  eng->SetBuildList({{"Game", [](engine::Scene& s) {
                        auto& ui = s.CreateGameObject("UI");
                        ui.AddComponent<engine::Canvas>();
                        ui.AddComponent<game::UITermsPanelCanvas>();
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  Advance(1.5);
  ASSERT_EQ(panels(), 1);
  engine::Transform* parent = flow()->panel()->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().name(), "UI");
}

TEST_F(ConsentFlow, NotRequiredWithTermsAcceptedIsReadyAtTheEndOfTheFrameWithoutAPanel) {
  engine::Prefs::SetInt(game::TermsAndPrivacyPolicyFlow::TermsAcceptedKey, 1);
  consent->script.statusAfterUpdate = platform::ConsentStatus::NotRequired;
  MakeServices();
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_EQ(panels(), 0);
}

// The platform kept an earlier run's consent but fails to answer now: the
// terms step finds the consent and records it.
TEST_F(ConsentFlow, ObtainedConsentStoresTheTermsKey) {
  consent->status = platform::ConsentStatus::Obtained;
  consent->script.update = platform::ConsentScript::Answer::Error;
  MakeServices();
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_EQ(engine::Prefs::GetInt(game::TermsAndPrivacyPolicyFlow::TermsAcceptedKey), 1);
  EXPECT_EQ(mediation->consent, std::optional<bool>(true));
}

TEST_F(ConsentFlow, ASlowReaderOfTheFormIsNotOverriddenByThePanel) {
  consent->script.statusAfterUpdate = platform::ConsentStatus::Required;
  consent->script.formReadSeconds = 30;
  MakeServices();
  Advance(20);
  EXPECT_EQ(consent->formsShown, 1);
  EXPECT_EQ(panels(), 0);
  EXPECT_FALSE(AdsManager::Instance().Ready());
  Advance(12);
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_EQ(panels(), 0);
}

TEST_F(ConsentFlow, ASecondAnalyticsPlatformThatNeverStartsDoesNotHoldTheFlowForEver) {
  game::ServiceLinks::Current().secondAnalyticsInitialized = [] { return false; };
  MakeServices();
  EXPECT_EQ(consent->updateRequests, 0);
  Advance(10.5);
  EXPECT_EQ(consent->updateRequests, 1);
  EXPECT_TRUE(AdsManager::Instance().Ready());
}

// No consent needed and the terms never accepted: our own terms panel asks.
TEST_F(ConsentFlow, NotRequiredOnAFirstRunShowsTheTermsPanelUntilAccepted) {
  consent->script.statusAfterUpdate = platform::ConsentStatus::NotRequired;
  MakeServices();
  Advance(1);
  ASSERT_EQ(panels(), 1);
  EXPECT_FALSE(AdsManager::Instance().Ready());
  flow()->panel()->AcceptButton->Click();
  Frame();
  EXPECT_TRUE(AdsManager::Instance().Ready());
  EXPECT_EQ(engine::Prefs::GetInt(game::TermsAndPrivacyPolicyFlow::TermsAcceptedKey), 1);
}

TEST_F(ConsentFlow, TheMediationAndTheSecondPlatformHearTheSameConsentOnlyWhenItIsKnown) {
  struct Case {
    platform::ConsentStatus after;
    bool termsAcceptedBefore;
    bool flag;
  };
  using S = platform::ConsentStatus;
  for (Case c : {Case{S::Obtained, false, true}, Case{S::Unknown, false, false}, Case{S::Unknown, true, true},
                 Case{S::NotRequired, true, true}}) {
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      Frame();
    }
    engine::Prefs::SetInt(game::TermsAndPrivacyPolicyFlow::TermsAcceptedKey, c.termsAcceptedBefore ? 1 : 0);
    consent = std::make_shared<platform::ScriptedConsent>(testing_support::InstantConsent());
    consent->script.statusAfterUpdate = c.after;
    mediation = std::make_shared<platform::ScriptedAdMediation>(testing_support::InstantAds());
    std::optional<bool> second;
    game::ServiceLinks::Current().setConsentValues = [&second](bool hasConsent) { second = hasConsent; };
    MakeServices(false);
    SCOPED_TRACE(static_cast<int>(c.after));
    ASSERT_TRUE(AdsManager::Instance().Ready());
    EXPECT_EQ(mediation->consent, std::optional<bool>(c.flag));
    EXPECT_EQ(second, std::optional<bool>(c.flag));
    game::ServiceLinks::Current().setConsentValues = nullptr;
  }
}

// The settings page's privacy-options button shows where the consent platform
// requires privacy options, and opens its form.
TEST_F(ConsentFlow, ThePrivacyOptionsButtonShowsOnlyWhereRequiredAndOpensTheForm) {
  for (auto status : {platform::PrivacyOptionsStatus::NotRequired, platform::PrivacyOptionsStatus::Required}) {
    if (AdsManager::Exist()) {
      AdsManager::Destroy(false);
      Frame();
    }
    const bool required = status == platform::PrivacyOptionsStatus::Required;
    SCOPED_TRACE(required);
    consent = std::make_shared<platform::ScriptedConsent>(testing_support::InstantConsent());
    consent->script.privacyOptions = status;
    MakeServices();
    LoadGameScene();
    Frame();
    auto* settings = engine::FindFirstObjectOfType<game::Settings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->openButton->Click());
    Advance(1);
    engine::Transform* found = settings->transform().Find("PrivacyOptionsButton");
    ASSERT_NE(found, nullptr);
    engine::GameObject& button = found->gameObject();
    EXPECT_EQ(button.activeInHierarchy(), required);
    if (required) {
      EXPECT_TRUE(button.GetComponent<engine::Button>()->Click());
    }
    EXPECT_EQ(consent->privacyFormsShown, required ? 1 : 0);
  }
}

// ---------------------------------------------------------------- HTTP check

TEST(InternetCheck, HeadRequestAgainstALoopbackServer) {
  struct Case {
    int status;
    platform::HttpHeadRequest::Outcome outcome;
  };
  using O = platform::HttpHeadRequest::Outcome;
  // A status of 0 makes the server end the exchange without an HTTP answer, which counts as a
  // connection error. A 404 is an answer, so it is reported as a protocol error instead.
  for (Case c : {Case{200, O::Ok}, Case{404, O::ProtocolError}, Case{0, O::ConnectionError}}) {
    testing_support::LoopbackHttpServer server(c.status);
    platform::HttpHeadRequest request(server.Url(), 3.0);
    auto start = std::chrono::steady_clock::now();
    // The limit of 10 s keeps a request that does not finish from hanging the test; the outcome
    // check then fails.
    while (!request.Poll() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SCOPED_TRACE(c.status);
    EXPECT_EQ(request.outcome(), c.outcome);
    EXPECT_EQ(server.Requests(), 1);
  }
}

TEST(InternetCheck, OnlyWebAddressesAreFetched) {
  // A file address is turned down with the outcome of a failed connection, so callers need no
  // separate case for it.
  platform::HttpHeadRequest request("file:///etc/passwd", 3.0);
  for (int i = 0; i < 100 && !request.Poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(request.outcome(), platform::HttpHeadRequest::Outcome::ConnectionError);
}

}  // namespace
