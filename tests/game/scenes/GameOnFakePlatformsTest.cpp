// The whole game, from the loader's terms screen into a level, on platforms a
// test chooses: the scene builder takes them, so nothing of the local
// stand-ins (which write into the data folder) is built.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/GameStateManager.h"
#include "game/core/LevelManager.h"
#include "game/battle/fighters/UnitManager.h"
#include "game/ui/GDPRManager.h"
#include "platform/FakeSecondAnalytics.h"
#include "platform/FakeSocialPlatform.h"
#include "platform/LocalAttribution.h"
#include "platform/LocalProductAnalytics.h"
#include "platform/LocalSecondAnalytics.h"
#include "support/ServicesFixture.h"

namespace {

class GameOnFakePlatforms : public testing_support::ServicesTest {};

TEST_F(GameOnFakePlatforms, TheLoaderAndTheGameSceneRunOnTheInjectedPlatforms) {
  auto second = std::make_shared<platform::FakeSecondAnalytics>();
  auto social = std::make_shared<platform::FakeSocialPlatform>();
  game::ServicePlatforms chosen = platforms();
  chosen.productAnalytics = analytics;
  chosen.attribution = attribution;
  chosen.secondAnalytics = second;
  chosen.social = social;
  eng->SetBuildList(game::BuildList(chosen));
  ASSERT_TRUE(eng->LoadScene(game::LOADER_SCENE));
  Advance(1);
  EXPECT_EQ(social->initCalls, 1);
  EXPECT_EQ(second->dependencyChecks, 1);
  second->CompleteDependencyCheck(platform::DependencyStatus::Available);

  auto* terms = engine::FindFirstObjectOfType<game::GDPRManager>();
  ASSERT_NE(terms, nullptr);
  terms->acceptButton->Click();
  ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::GAME_SCENE);
  Advance(3);

  // The game scene's managers are found through its container.
  ASSERT_NE(game::LevelManager::Instance(), nullptr);
  EXPECT_EQ(game::LevelManager::Instance()->gameObject().scene(), &engine::SceneManager::GetActiveScene());
  ASSERT_NE(game::UnitManager::Instance(), nullptr);
  EXPECT_EQ(game::GameStateManager::Instance()->gameObject().scene(), &engine::SceneManager::GetActiveScene());

  // What the services asked and sent went to the fakes, and only there.
  EXPECT_EQ(consent->updateRequests, 1);
  EXPECT_EQ(mediation->initAttempts, 1);
  EXPECT_EQ(analytics->activateCount, 1);
  EXPECT_FALSE(analytics->events.empty());
  EXPECT_EQ(attribution->startCount, 1);
  for (const char* file : {platform::LocalProductAnalytics::FILE_NAME, platform::LocalAttribution::FILE_NAME,
                           platform::LocalSecondAnalytics::FILE_NAME})
    EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
}

}  // namespace
