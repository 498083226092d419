#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

struct Counter : engine::Component {
  // Static, so the count survives the components and scenes it counts; the fixture sets it back to
  // 0.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class Scenes : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Counter::destroyed = 0;
    builds = 0;
    eng->SetBuildList({{"Loader", [this](engine::Scene& s) { ++builds, s.CreateGameObject("l").AddComponent<Counter>(); }},
                       {"Game", [this](engine::Scene& s) { ++builds, s.CreateGameObject("g").AddComponent<Counter>(); }}});
  }
  int builds = 0;
};

TEST_F(Scenes, SynchronousLoadReplacesTheActiveSceneAndKeepsSurvivors) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  auto& keeper = Make("keeper");
  keeper.AddComponent<Counter>();
  engine::DontDestroyOnLoad(keeper);
  engine::Ref<engine::GameObject> kept(&keeper);
  ASSERT_TRUE(engine::SceneManager::LoadScene(1));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
  // Only the Counter of the old scene was destroyed, and before LoadScene returned. The one on the
  // keeper is not counted.
  EXPECT_EQ(Counter::destroyed, 1);
  Frame();
  EXPECT_TRUE(kept);
}

TEST_F(Scenes, AsyncReloadAppliesAtTheEndOfTheFrameOnce) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(1));
  EXPECT_TRUE(engine::SceneManager::LoadSceneAsync(1));
  EXPECT_FALSE(engine::SceneManager::LoadSceneAsync(1));  // same frame: ignored
  // Still 1: both calls have returned but nothing has been built yet.
  EXPECT_EQ(builds, 1);
  Frame();
  EXPECT_EQ(builds, 2);
  // A further frame must not build again, so the request is used up once it has been carried out.
  Frame();
  EXPECT_EQ(builds, 2);
}

TEST_F(Scenes, IndexOutsideTheBuildListLoadsNothing) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(1));
  // The list has indices 0 and 1, so 2 and -1 are the nearest values outside it on either side.
  EXPECT_FALSE(engine::SceneManager::LoadScene(2));
  EXPECT_FALSE(engine::SceneManager::LoadSceneAsync(-1));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_TRUE(log.Contains("build index 2", engine::LogLevel::Error));
}

// A component that loads the next scene from inside its own Update must not
// be freed under its own feet.
struct LoadsFromUpdate : engine::Component {
  void Update() override {
    // The load replaces the scene this component lives in while its Update is still running. The
    // write that follows needs the object's memory to remain valid until the callback returns.
    engine::SceneManager::LoadScene(1);
    name_ = "still here";  // touches this after the load
  }
};

TEST_F(Scenes, LoadFromInsideACallbackOfTheOldScene) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  Make("loader").AddComponent<LoadsFromUpdate>();
  Frame();
  // A second frame runs after the old scene has been replaced, so a leftover call to the old
  // component would have a chance to show.
  Frame();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
}

// A module is made on the first ask and that one answers every later ask of
// its engine, a base type included; a new engine makes its own.
struct Ticker : engine::EngineSystem {
  int updates = 0;
  void OnUpdateStart() override { ++updates; }
};
struct FastTicker : Ticker {};

TEST_F(Scenes, EachEngineMakesItsModulesOnceAndKeepsThem) {
  EXPECT_EQ(eng->FindModule<FastTicker>(), nullptr) << "looking for a module makes none";
  FastTicker& fast = eng->Module<FastTicker>();
  EXPECT_EQ(eng->FindModule<FastTicker>(), &fast);
  EXPECT_EQ(&eng->Module<Ticker>(), &fast) << "the module made for the derived type serves the base";
  EXPECT_EQ(&eng->Module<FastTicker>(), &fast);
  Frame();
  EXPECT_EQ(fast.updates, 1) << "made once, so the frame runs it once";
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_EQ(eng->FindModule<FastTicker>(), nullptr);
  Ticker& fresh = eng->Module<Ticker>();
  EXPECT_EQ(fresh.updates, 0);
  EXPECT_EQ(dynamic_cast<FastTicker*>(&fresh), nullptr) << "a new engine starts with no module";
  EXPECT_EQ(&eng->Module<Ticker>(), &fresh);
}

}  // namespace
