#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/LevelGates.h"
#include "game/core/LevelManager.h"
#include "support/GameFixture.h"

namespace {

using game::LevelManager;

// Keeps every pass it is given, for the test to let through when it likes.
class HeldGate : public engine::Component, public game::LevelLeavingGate {
 public:
  std::vector<std::function<void()>>* held = nullptr;
  void BeforeLeavingLevel(std::function<void()> pass) override { held->push_back(std::move(pass)); }
};

class TestCurtain : public engine::Component, public game::LevelCurtain {
 public:
  std::string* trace = nullptr;
  engine::Event<bool> closed;
  void OpenCurtain() override { *trace += "open "; }
  engine::Event<bool>& Closed() override { return closed; }
};

// The game scene (without the loader's ads facade) with a held gate and a test
// curtain bound in place of the scene's own, and the level manager injected again.
class LevelGatesTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    LoadGameScene();
    Frame();
    manager = LevelManager::Instance();
    ASSERT_TRUE(manager);
    auto& holder = eng->activeScene().CreateGameObject("Gates");
    auto& gate = holder.AddComponent<HeldGate>();
    gate.held = &held;
    curtain = &holder.AddComponent<TestCurtain>();
    curtain->trace = &trace;
    engine::Container& c = eng->activeScene().container();
    c.BindAs<game::LevelLeavingGate>(gate);
    c.BindAs<game::LevelCurtain>(*curtain);
    manager->Inject(c);
  }
  engine::Ref<LevelManager> manager;
  engine::Ref<TestCurtain> curtain;
  std::vector<std::function<void()>> held;
  std::string trace;
};

// Each way out that shows the after-level ad waits for the gate; the others leave at once.
TEST_F(LevelGatesTest, TheLevelIsLeftOnlyWhenTheGateLetsItPass) {
  struct Row {
    const char* name;
    std::function<void(LevelManager&)> leave;
    bool gated;
  };
  const Row rows[] = {{"restart", [](LevelManager& m) { m.TryRestart(); }, true},
                      {"next after the ad", [](LevelManager& m) { m.LoadNextAfterInter(true); }, true},
                      {"next without the ad", [](LevelManager& m) { m.LoadNextAfterInter(false); }, false},
                      {"forced restart", [](LevelManager& m) { m.TryRestartForce(); }, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetUp();
    engine::Ref<LevelManager> old = manager;
    row.leave(*manager);
    Frame();
    EXPECT_EQ(held.size(), row.gated ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(old), row.gated);  // held by the gate
    if (row.gated) {
      held.front()();
      Frame();
      EXPECT_FALSE(old);
    }
    held.clear();
  }
}

TEST_F(LevelGatesTest, APassArrivingAfterTheLevelIsGoneDoesNothing) {
  manager->TryRestart();
  ASSERT_EQ(held.size(), 1u);
  manager->TryRestartForce();
  Frame();
  ASSERT_FALSE(manager);
  LevelManager* next = LevelManager::Instance();
  held.front()();  // ASan would catch a run on the freed manager
  Frame();
  EXPECT_EQ(LevelManager::Instance(), next);
}

// The curtain opens once after its delay, and closing it leaves the level,
// through the gate when the ad may be shown.
TEST_F(LevelGatesTest, TheCurtainOpensAfterItsDelayAndItsClosingLeavesTheLevel) {
  for (bool showAd : {true, false}) {
    SCOPED_TRACE(showAd);
    SetUp();
    Advance(LevelManager::CURTAIN_OPEN_DELAY_MS / 1000 - 0.1);
    EXPECT_EQ(trace, "");
    Advance(0.2);
    EXPECT_EQ(trace, "open ");
    Advance(LevelManager::CURTAIN_OPEN_DELAY_MS / 1000);
    EXPECT_EQ(trace, "open ");
    engine::Ref<LevelManager> old = manager;
    curtain->closed(showAd);
    Frame();
    EXPECT_EQ(held.size(), showAd ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(old), showAd);
    held.clear();
    trace.clear();
  }
}

}  // namespace
