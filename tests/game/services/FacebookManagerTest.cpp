/*
 * Runs the manager against a fake social platform whose start result and shown or hidden signals
 * are fired by hand. Adding the component is enough to request the start; success activates the
 * app, and hiding the game sets the engine's time scale to 0 until it is shown again.
 */
#include "game/services/FacebookManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/time/Time.h"
#include "platform/FakeSocialPlatform.h"
#include "support/EngineFixture.h"

namespace {

class FacebookManagerTest : public testing_support::EngineTest {
 protected:
  std::shared_ptr<platform::FakeSocialPlatform> social = std::make_shared<platform::FakeSocialPlatform>();
};

TEST_F(FacebookManagerTest, StartsTheSdkActivatesAndStopsTimeWhileHidden) {
  Make("FacebookManager").AddComponent<game::FacebookManager>(social);
  EXPECT_EQ(social->initCalls, 1);
  social->CompleteInit(true);
  EXPECT_EQ(social->activations, 1);
  social->SetGameShown(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  social->SetGameShown(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FacebookManagerTest, AnSdkAlreadyStartedIsOnlyActivated) {
  // Set before the component is added, because the manager checks it as it comes up.
  social->initialized = true;
  Make("FacebookManager").AddComponent<game::FacebookManager>(social);
  EXPECT_EQ(social->initCalls, 0);
  EXPECT_EQ(social->activations, 1);
}

TEST_F(FacebookManagerTest, AFailedStartIsLoggedAndCallbacksOutliveNothing) {
  engine::Ref<engine::GameObject> obj = Make("FacebookManager");
  obj->AddComponent<game::FacebookManager>(social);
  social->CompleteInit(false);
  EXPECT_TRUE(log.Contains("Failed to Initialize the Facebook SDK"));
  EXPECT_EQ(social->activations, 0);
  engine::Destroy(*obj);
  // The destroy completes in this frame, so the signal below reaches a platform whose listener is
  // gone.
  Frame();
  social->SetGameShown(false);  // the manager is gone: the time scale stays
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
