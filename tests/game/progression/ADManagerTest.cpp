#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "game/progression/ADManager.h"
#include "game/ui/PopupShow.h"
#include "support/SceneFind.h"
#include "support/ServicesFixture.h"

namespace {

using game::ADManager;

class ADManagerTest : public testing_support::ServicesTest {
 protected:
  void SetUp() override {
    MakeServices();
    LoadGameScene();
    Frame();
    facade = ADManager::Instance();
    ASSERT_NE(facade, nullptr);
  }
  ADManager* facade = nullptr;
};

TEST_F(ADManagerTest, InterstitialHookContinuesAtOnceWhenInterstitialsAreOff) {
  game::AdsManager::Instance().CancelAllAds(true, true);
  mediation->interstitial()->MakeReady();
  int calls = 0;
  facade->ShowInterAfterLevel([&](bool r) { calls += r ? 1 : 100; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(mediation->interstitial()->shows, 0);
}

TEST_F(ADManagerTest, InterstitialHookContinuesOnceAtDismissalWhenShown) {
  mediation->interstitial()->MakeReady();
  int calls = 0;
  facade->ShowInterAfterLevel([&](bool) { ++calls; });
  // The game must not go on while the ad is still on screen.
  EXPECT_EQ(calls, 0);
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(calls, 1);
}

// No rewarded video is made ready, just an interstitial, and that one serves the reward request.
// The reward waits for its dismissal.
TEST_F(ADManagerTest, SubstitutedInterstitialShowsNoToastAndPaysLater) {
  mediation->interstitial()->MakeReady();
  // The value -1 stands for no answer yet, which keeps it apart from a refusal, stored as 0.
  int result = -1;
  facade->ShowReward([&](bool r) { result = r; }, ADManager::REWARD_UNIT_BUTTON_PLACEMENT);
  Advance(0.1);
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(engine::FindFirstObjectOfType<game::PopupShow>()->Toasts().empty());
  mediation->FinishShow();
  Frame();
  EXPECT_EQ(result, 1);
}

TEST_F(ADManagerTest, FourFailedRequestsMakeThreeToastsAndReuseTheOldest) {
  int falses = 0;
  auto* popups = engine::FindFirstObjectOfType<game::PopupShow>();
  for (int i = 0; i < 3; ++i) {
    facade->ShowReward([&](bool r) { falses += !r; }, ADManager::REWARD_SKIN);
    Frame();  // each creation completes before the next request
  }
  ASSERT_EQ(popups->Toasts().size(), 3u);
  auto oldest = popups->Toasts().front();
  // No frame is run after this request: the refusal comes at once, and reusing a toast needs no
  // asynchronous creation.
  facade->ShowReward([&](bool r) { falses += !r; }, ADManager::REWARD_SKIN);
  EXPECT_EQ(falses, 4);
  EXPECT_EQ(popups->Toasts().size(), 3u);
  EXPECT_EQ(popups->Toasts().back(), oldest);
  // The reused toast also moves to the last of the three places among its siblings, matching its
  // place at the back of the list.
  EXPECT_EQ(oldest->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(oldest->Description->text, "NO ADS AVAILABLE");
}

TEST_F(ADManagerTest, ToastsTimeOutInRealTimeEvenWhenThePauseStopsTheGame) {
  facade->ShowReward(nullptr, ADManager::REWARD_GOLD_TANK);
  Frame();
  auto* popups = engine::FindFirstObjectOfType<game::PopupShow>();
  ASSERT_EQ(popups->Toasts().size(), 1u);
  auto toast = popups->Toasts().front();
  // Stops game time, so a toast timed by it would stay up for good.
  engine::Time::SetTimeScale(0);
  Advance(1.0);
  EXPECT_TRUE(toast->gameObject().activeSelf());
  Advance(0.7);  // 1.2 s of real time and the 0.3 s hide
  EXPECT_FALSE(toast->gameObject().activeSelf());
}

// A toast shown again restarts its time, and a show during its hide stops
// the hide from switching it off.
TEST_F(ADManagerTest, AReusedToastRestartsItsTimeAndAShowStopsARunningHide) {
  facade->ShowReward(nullptr, ADManager::REWARD_SKIN);
  Frame();
  auto* popups = engine::FindFirstObjectOfType<game::PopupShow>();
  ASSERT_EQ(popups->Toasts().size(), 1u);
  auto toast = popups->Toasts().front();
  // The first show would end at 1.2 s and be hidden by 1.5 s. The second show at 1.0 s restarts
  // the count, so at 1.8 s the toast is 0.8 s into its new time.
  Advance(1.0);
  toast->Show("again");
  Advance(0.8);  // past the first show's 1.2 s and its hide
  EXPECT_TRUE(toast->gameObject().activeSelf());
  Advance(0.5);  // 1.3 s after the second show: its hide is running
  toast->Show("third");
  // The second show's hide had 0.2 s left, so after 0.6 s it would have switched the toast off had
  // it not been stopped.
  Advance(0.6);
  EXPECT_TRUE(toast->gameObject().activeSelf());
  EXPECT_EQ(toast->Description->text, "third");
  // This makes 1.8 s since the third show, past its 1.5 s in all.
  Advance(1.2);
  EXPECT_FALSE(toast->gameObject().activeSelf());
}

TEST_F(ADManagerTest, ToastCreatedAfterTheSceneReloadedDoesNothing) {
  engine::Ref<game::PopupShow> old(engine::FindFirstObjectOfType<game::PopupShow>());
  facade->ShowReward(nullptr, ADManager::REWARD_SKIN);
  LoadGameScene();  // before the asynchronous creation completes
  ASSERT_FALSE(old);
  Advance(0.1);
  // The old request makes no toast anywhere: not under a spawner, nor loose in either scene.
  EXPECT_EQ(testing_support::Named("Toast"), nullptr);
  // The facade finds the new scene's spawner, which makes exactly the toast asked of it.
  facade->ShowReward(nullptr, ADManager::REWARD_SKIN);
  Frame();
  auto* popups = engine::FindFirstObjectOfType<game::PopupShow>();
  ASSERT_EQ(popups->Toasts().size(), 1u);
  EXPECT_EQ(popups->Toasts().front()->transform().parent(), &popups->transform());
}

TEST_F(ADManagerTest, ANewToastPopsInLikeAReusedOne) {
  auto* popups = engine::FindFirstObjectOfType<game::PopupShow>();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    facade->ShowReward(nullptr, ADManager::REWARD_SKIN);
    Frame();  // made (or reused) and one frame into its show
    auto toast = popups->Toasts().back();
    EXPECT_LT(toast->transform().localScale().x, 0.5f);
    Advance(0.4);
    EXPECT_NEAR(toast->transform().localScale().x, 1, 1e-3);
    Advance(1.5);  // hidden again
  }
}

}  // namespace
