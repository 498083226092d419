#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "game/scenes/GameLoader.h"
#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "platform/ScriptedConsent.h"
#include "support/GameFixture.h"

namespace {

class GameLoaderTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    eng->SetBuildList({{"Loader", [](engine::Scene& s) { s.CreateGameObject("GameLoader").AddComponent<game::GameLoader>(); }},
                       {"Game", [](engine::Scene&) {}}});
    ASSERT_TRUE(eng->LoadScene(0));
  }
};

TEST_F(GameLoaderTest, NeverLoadsWhileTheAdsServiceIsNotReady) {
  Advance(5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
  auto& ads = Make("AdsManager");
  engine::DontDestroyOnLoad(ads);
  platform::ConsentScript consent;
  consent.updateDelay = 0;
  game::AdsManager::AddTo(ads, {nullptr, std::make_shared<platform::ScriptedConsent>(consent), nullptr});
  InjectKept();
  Advance(0.1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(engine::Screen::sleepTimeout, engine::SleepTimeout::NEVER_SLEEP);
  // Without the ads facade the ads stay as they are.
  EXPECT_TRUE(log.Contains("ADS maanger dont exist", engine::LogLevel::Error));
  EXPECT_NE(game::GameLoader::Instance(), nullptr);  // it survives the load
}

TEST_F(GameLoaderTest, WithTheAdsFacadeTheLoaderSwitchesInterstitialsOffBeforeTheGame) {
  for (const char* name : {"AdsManager", "ADManager"}) {
    auto& g = Make(name);
    engine::DontDestroyOnLoad(g);
    if (std::string(name) == "AdsManager") {
      platform::ConsentScript consent;
      consent.updateDelay = 0;
      game::AdsManager::AddTo(g, {nullptr, std::make_shared<platform::ScriptedConsent>(consent), nullptr});
    } else {
      g.AddComponent<game::ADManager>();
    }
  }
  InjectKept();
  Advance(0.1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_TRUE(log.Contains("Canceled all ads"));
  EXPECT_EQ(game::AdsManager::Instance().ShowInter("after_level"), game::AdsManager::EResultCode::ADS_FREE);
}

}  // namespace
