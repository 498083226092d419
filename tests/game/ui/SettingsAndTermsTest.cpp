#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/audio/AudioListener.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempDataFolder.h"
#include "game/core/GameLoading.h"
#include "game/core/WindowsManager.h"
#include "game/scenes/GameLoader.h"
#include "game/ui/GDPRManager.h"
#include "game/ui/Settings.h"
#include "support/GameFixture.h"

namespace {

using game::Settings;

class SettingsTest : public testing_support::GameTest {
 protected:
  // Each call loads the scene again, so use the reference from the latest call. The extra frame
  // lets the new scene's start-up run before the lookup.
  Settings& Load() {
    LoadGameScene();
    Frame();
    return *engine::FindFirstObjectOfType<Settings>();
  }
};

TEST_F(SettingsTest, FirstRunIsSoundOnWithoutAFileAndAToggleSurvivesAReload) {
  auto& s = Load();
  EXPECT_TRUE(s.Stats().sound);
  EXPECT_EQ(s.soundIcon->sprite, s.on);
  EXPECT_EQ(engine::AudioListener::volume(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "Settings"));
  s.ToggleSound();
  EXPECT_EQ(testing_support::ReadRaw(folder / "Settings"), R"({"sound":false,"vibration":true,"isInitialized":true})");
  auto& again = Load();
  EXPECT_FALSE(again.Stats().sound);
  EXPECT_EQ(again.soundIcon->sprite, again.off);
  EXPECT_EQ(engine::AudioListener::volume(), 0);
}

TEST_F(SettingsTest, UninitialisedOrUnreadableRecordGivesTheDefaults) {
  for (const char* text : {R"({"sound":false,"vibration":false,"isInitialized":false})", "{broken"}) {
    testing_support::WriteRaw(folder / "Settings", text);
    auto& s = Load();
    EXPECT_TRUE(s.Stats().sound) << text;
  }
  EXPECT_TRUE(log.Contains("Settings", engine::LogLevel::Error));
  EXPECT_TRUE(std::filesystem::exists(folder / "Settings.corrupt"));
}

TEST_F(SettingsTest, PrivacyButtonOpensTheSettingsLink) {
  auto& s = Load();
  EXPECT_FALSE(s.privacyPolicyButton->Click());  // the window is closed
  ASSERT_TRUE(s.openButton->Click());
  EXPECT_TRUE(s.privacyPolicyButton->Click());
  ASSERT_EQ(engine::Application::OpenedLinks().size(), 1u);
  EXPECT_EQ(engine::Application::OpenedLinks()[0], content().links.settingsPrivacy);
}

TEST_F(SettingsTest, APauseSilencesAndItsEndRestoresTheSoundSetting) {
  auto& s = Load();
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound);
    if (s.Stats().sound != sound) s.ToggleSound();
    s.SetPause(true);
    EXPECT_EQ(engine::AudioListener::volume(), 0);
    s.SetPause(false);
    EXPECT_EQ(engine::AudioListener::volume(), sound ? 1 : 0);
  }
}

TEST_F(SettingsTest, TheInGameTermsWindowsAcceptLeadsToThePreparationAndStoresNothing) {
  Load();
  auto* windows = game::WindowsManager::Instance();
  windows->SwapWindow(game::WindowType::GDPR);
  auto* panel = engine::FindFirstObjectOfType<game::GDPRPanel>();
  ASSERT_TRUE(panel->acceptButton->Click());
  EXPECT_EQ(windows->CurrentWindow(), game::WindowType::PrepareToBattle);
  EXPECT_FALSE(engine::Prefs::HasKey(game::GDPRManager::GDPR_SAVE));
}

class TermsScreen : public testing_support::GameTest {
 protected:
  void LoadLoader() {
    eng->SetBuildList(game::BuildList());
    eng->LoadScene(game::LOADER_SCENE);
  }
};

TEST_F(TermsScreen, FirstRunWaitsForAcceptThenLoadsTheGame) {
  LoadLoader();
  Advance(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::LOADER_SCENE);
  auto* terms = engine::FindFirstObjectOfType<game::GDPRManager>();
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->canvasGroup->alpha(), 1);
  terms->termsButton->Click();
  terms->privacyPolicyButton->Click();
  // Both open the publisher's privacy page.
  EXPECT_EQ(engine::Application::OpenedLinks(),
            (std::vector<std::string>{content().links.privacyPolicy, content().links.privacyPolicy}));
  terms->acceptButton->Click();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::GAME_SCENE);
  EXPECT_EQ(engine::Prefs::GetInt(game::GDPRManager::GDPR_SAVE), 1);
}

TEST_F(TermsScreen, AcceptedTermsLoadTheGameSceneExactlyOnce) {
  engine::Prefs::SetInt(game::GDPRManager::GDPR_SAVE, 1);
  // A scene after the game's shows a second load at once.
  auto scenes = game::BuildList();
  // With a valid index behind the game scene, a repeated "load the next scene" would move the
  // active index past GAME_SCENE instead of failing quietly.
  scenes.push_back({"After the game", [](engine::Scene& s) { s.CreateGameObject("Marker"); }});
  eng->SetBuildList(std::move(scenes));
  eng->LoadScene(game::LOADER_SCENE);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::GAME_SCENE);
  Advance(5);  // the loader's routine finds the ads ready and asks again
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), game::GAME_SCENE);
  EXPECT_FALSE(log.Contains("not in the build list"));
}

// Asks the loader for the game at its creation step, before the terms
// screen's own.
struct EarlyAsker : engine::Component {
  engine::Ref<game::GameLoading> loader;
  void Inject(engine::Container& c) override { loader = c.Resolve<game::GameLoading>(); }
  void Awake() override {
    if (loader) loader->LoadScene();
  }
};

class TermsHold : public testing_support::GameTest {
 protected:
  /// A loader scene with the loader, maybe an early asker, and the terms
  /// screen switched on or off.
  void LoadLoader(bool termsOn, bool asker) {
    eng->SetBuildList({{"Loader",
                        [this, termsOn, asker](engine::Scene& s) {
                          s.CreateGameObject("GameLoader").AddComponent<game::GameLoader>();
                          if (asker) s.CreateGameObject("Asker").AddComponent<EarlyAsker>();
                          auto& screen = s.CreateGameObject("Terms");
                          terms = &screen.AddComponent<game::GDPRManager>();
                          screen.SetActive(termsOn);
                        }},
                       {"Game", [](engine::Scene&) {}}});
    ASSERT_TRUE(eng->LoadScene(0));
  }
  int Active() const { return engine::SceneManager::GetActiveScene().buildIndex(); }
  engine::Ref<game::GDPRManager> terms;
};

TEST_F(TermsHold, AScreenUpAtTheLoadHoldsTheGameBackFromItsInjectionUntilAccepted) {
  LoadLoader(true, true);
  EXPECT_EQ(Active(), 0);
  EXPECT_TRUE(log.Contains("Waiting for the terms to be accepted"));
  ASSERT_TRUE(terms);
  terms->Accept();
  EXPECT_EQ(Active(), 1);
}

TEST_F(TermsHold, AScreenThatIsOffHoldsNothingBack) {
  LoadLoader(false, true);
  EXPECT_EQ(Active(), 1);
  EXPECT_FALSE(log.Contains("Waiting for the terms to be accepted"));
}

TEST_F(TermsHold, AScreenSwitchedOnLaterHoldsTheGameBackFromItsCreationStep) {
  LoadLoader(false, false);
  ASSERT_EQ(Active(), 0);
  ASSERT_TRUE(terms);
  auto* loader = engine::SceneManager::GetActiveScene().container().Resolve<game::GameLoading>();
  ASSERT_NE(loader, nullptr);
  terms->gameObject().SetActive(true);
  loader->LoadScene();
  EXPECT_EQ(Active(), 0);
  terms->Accept();
  EXPECT_EQ(Active(), 1);
}

}  // namespace
