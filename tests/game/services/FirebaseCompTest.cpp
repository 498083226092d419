#include "game/services/FirebaseComp.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "game/services/AdsManager.h"
#include "game/services/TermsAndPrivacyPolicyFlow.h"
#include "platform/ScriptedAdMediation.h"
#include "platform/FakeSecondAnalytics.h"
#include "platform/ScriptedConsent.h"
#include "support/DataEngineFixture.h"
#include "support/ServicesFixture.h"

namespace {

using game::FirebaseComp;
using platform::ConsentValue;

class FirebaseCompTest : public testing_support::DataEngineTest {
 protected:
  void SetUp() override {
    auto& ads = Make("AdsManager");
    game::AdsManager::AddTo(ads, InstantPlatforms(mediation));
    firebase = &ads.AddComponent<FirebaseComp>(second);
    InjectKept();
    Frame();  // start: the dependency check is asked for
  }
  std::shared_ptr<platform::ScriptedAdMediation> mediation = std::make_shared<platform::ScriptedAdMediation>();
  std::shared_ptr<platform::FakeSecondAnalytics> second = std::make_shared<platform::FakeSecondAnalytics>();
  FirebaseComp* firebase = nullptr;
};

// The platform may answer on its own thread; the answer takes effect on the main thread.
TEST_F(FirebaseCompTest, TheDependencyAnswerIsHandledOnTheMainThread) {
  EXPECT_EQ(second->dependencyChecks, 1);
  std::thread worker([this] { second->CompleteDependencyCheck(platform::DependencyStatus::Available); });
  // Joining first makes sure the answer has been delivered, so the false below means it is waiting
  // for a frame and not that the thread was slow.
  worker.join();
  EXPECT_FALSE(FirebaseComp::Initialized());
  Frame();
  EXPECT_TRUE(FirebaseComp::Initialized());
  EXPECT_EQ(second->collectionEnabled, true);
}

TEST_F(FirebaseCompTest, AFailedCheckLeavesItUninitialisedAndConsentUnset) {
  // No answer has come yet, so this call meets the same refusal as the one after the failed check.
  FirebaseComp::SetConsentValues(true);
  EXPECT_TRUE(log.Contains("[Quillfen] Trying to set consent status but Firebase isn't initialized! Please fix it!",
                           engine::LogLevel::Error));
  second->CompleteDependencyCheck(platform::DependencyStatus::UnavailableMissing);
  Frame();
  EXPECT_FALSE(FirebaseComp::Initialized());
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing", engine::LogLevel::Error));
  FirebaseComp::SetConsentValues(true);
  // Neither call got through, and the refused value was not kept for later either.
  EXPECT_FALSE(second->consent);
}

TEST_F(FirebaseCompTest, ConsentAndImpressionsOnceStarted) {
  second->CompleteDependencyCheck(platform::DependencyStatus::Available);
  Frame();
  FirebaseComp::SetConsentValues(false);
  ASSERT_TRUE(second->consent);
  EXPECT_EQ(second->consent->adStorage, ConsentValue::Denied);
  // Consent may change while running: the second call replaces the Denied values with Granted.
  FirebaseComp::SetConsentValues(true);
  EXPECT_EQ(second->consent->adPersonalization, ConsentValue::Granted);
  EXPECT_EQ(second->consent->adUserData, ConsentValue::Granted);

  mediation->onImpressionData.Invoke(platform::ImpressionData{"netB", "Interstitial", "unit-2", "Inter", "CN", 0.5});
  mediation->onImpressionData.Invoke(platform::ImpressionData{"netB", "Interstitial", "unit-2", "Inter", "US", 0.0});
  ASSERT_EQ(second->events.size(), 1u);  // no country filter here, but no zero revenue
  EXPECT_EQ(second->events[0].name, "ad_impression");
  // The ad unit is reported by its name, Inter, and not by its id, unit-2. The revenue stays a
  // number here, unlike the text values sent to attribution.
  EXPECT_EQ(second->events[0].parameters,
            (platform::Parameters{{"ad_platform", std::string("IronSource")},
                                  {"ad_source", std::string("netB")},
                                  {"ad_unit_name", std::string("Inter")},
                                  {"ad_format", std::string("Interstitial")},
                                  {"value", 0.5},
                                  {"currency", std::string("USD")}}));
}

// Where the consent platform requires privacy options, its own signals govern.
TEST_F(FirebaseCompTest, ConsentIsLeftToTheConsentPlatformWherePrivacyOptionsAreRequired) {
  second->CompleteDependencyCheck(platform::DependencyStatus::Available);
  Frame();
  auto& flow = *testing_support::BoundAds()->GetComponent<game::TermsAndPrivacyPolicyFlow>();
  auto& consent = dynamic_cast<platform::ScriptedConsent&>(flow.consent());
  consent.script.privacyOptions = platform::PrivacyOptionsStatus::Required;
  second->consent.reset();  // whatever the consent flow passed on at the start
  FirebaseComp::SetConsentValues(true);
  EXPECT_FALSE(second->consent);
  consent.script.privacyOptions = platform::PrivacyOptionsStatus::NotRequired;
  FirebaseComp::SetConsentValues(true);
  ASSERT_TRUE(second->consent);
  EXPECT_EQ(second->consent->adStorage, ConsentValue::Granted);
}

// An answer that comes after the component is gone does nothing.
TEST_F(FirebaseCompTest, ALateAnswerAfterTheComponentIsGoneIsDropped) {
  // Removes the component alone; its object and the ads service stay.
  engine::Destroy(*firebase);
  Frame();
  // The platform still holds the callback at this point, so answering now must neither touch the
  // destroyed component nor mark the service as started.
  second->CompleteDependencyCheck(platform::DependencyStatus::Available);
  Frame();
  EXPECT_FALSE(FirebaseComp::Initialized());
}

}  // namespace
