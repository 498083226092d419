#include <gtest/gtest.h>

#include "engine/ui/Screen.h"
#include "game/core/GameLoading.h"
#include "game/scenes/GameLoader.h"
#include "game/progression/ADManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/GDPRManager.h"
#include "engine/storage/KeyValueStore.h"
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

TEST_F(GameLoaderTest, ThePartsBelowReachTheLoaderAndItsDeveloperSwitchThroughItsInterface) {
  auto* loader = game::GameLoader::Instance();
  ASSERT_NE(loader, nullptr);
  engine::Container& c = engine::SceneManager::GetActiveScene().container();
  ASSERT_EQ(c.Resolve<game::GameLoading>(), static_cast<game::GameLoading*>(loader));
  for (bool on : {false, true}) {
    loader->cheatIsOn = on;
    EXPECT_EQ(game::DeveloperAidsOn(c.Resolve<game::GameLoading>()), on);
  }
  EXPECT_FALSE(game::DeveloperAidsOn(nullptr));
  // Asked through the interface, the loader loads the next scene, once.
  c.Resolve<game::GameLoading>()->LoadScene();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().container().Resolve<game::GameLoading>(), loader);
  loader->LoadScene();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(GameLoaderTest, AScreenHoldingTheLoadBackKeepsTheLoaderUntilTheTermsAreAccepted) {
  auto* loader = game::GameLoader::Instance();
  ASSERT_NE(loader, nullptr);
  auto& screen = Make("Terms");
  loader->HoldForTerms(screen.transform());
  loader->LoadScene();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_TRUE(log.Contains("Waiting for the terms to be accepted"));
  engine::Prefs::SetInt(game::GDPRManager::GDPR_SAVE, 1);
  loader->LoadScene();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(GameLoaderTest, AHoldingScreenThatIsGoneHoldsNothingBack) {
  auto* loader = game::GameLoader::Instance();
  ASSERT_NE(loader, nullptr);
  auto& screen = Make("Terms");
  loader->HoldForTerms(screen.transform());
  engine::Destroy(screen);
  Frame();
  loader->LoadScene();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_FALSE(log.Contains("Waiting for the terms to be accepted"));
}

class GameLoaderOffAtTheLoad : public testing_support::GameTest {};

TEST_F(GameLoaderOffAtTheLoad, IsOfferedUnderItsInterfaceFromItsCreationStep) {
  engine::Ref<game::GameLoader> loader;
  eng->SetBuildList({{"Loader", [&](engine::Scene& s) {
                        auto& g = s.CreateGameObject("GameLoader");
                        loader = &g.AddComponent<game::GameLoader>();
                        g.SetActive(false);
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_TRUE(loader);
  auto Offered = [] { return engine::SceneManager::GetActiveScene().container().Resolve<game::GameLoading>(); };
  EXPECT_EQ(Offered(), nullptr);
  loader->gameObject().SetActive(true);
  EXPECT_EQ(Offered(), static_cast<game::GameLoading*>(loader.get()));
}

}  // namespace
