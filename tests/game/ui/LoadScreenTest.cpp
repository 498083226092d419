/*
 * Checks the loading curtain's fades. A new fade replaces the one in progress, end step included,
 * and LoadEnded reports only a fade-in that finishes.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/LoadScreen.h"
#include "support/EngineFixture.h"

namespace {

using game::LoadScreen;

class LoadScreenTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    auto& g = Make("curtain");
    group = &g.AddComponent<engine::CanvasGroup>();
    // Starts from 0.3, so the later alpha of 1 can only come from the curtain.
    group->SetAlpha(0.3f);
    curtain = &g.AddComponent<LoadScreen>();
    // Collects each report as a letter, so count, order and value show in one string.
    curtain->LoadEnded.Subscribe([this](bool ad) { ended += ad ? "T" : "F"; });
  }
  engine::CanvasGroup* group = nullptr;
  LoadScreen* curtain = nullptr;
  std::string ended;
};

TEST_F(LoadScreenTest, OpensOpaqueAndAFadeOutChangesTheFlagsOnlyAtItsEnd) {
  EXPECT_EQ(group->alpha(), 1);
  curtain->FadeOut(0, false);
  Advance(0.4);
  EXPECT_TRUE(group->blocksRaycasts);
  Advance(0.2);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(group->interactable);
  EXPECT_NEAR(group->alpha(), 0, 1e-4);
}

// The first end was due near 0.5 s. Restarted at 0.3 s, only the second reports.
TEST_F(LoadScreenTest, SecondFadeInReplacesThePendingEndStep) {
  curtain->FadeIn(1, true, true);
  Advance(0.3);
  curtain->FadeIn(1, true, false);
  Advance(0.4);
  EXPECT_EQ(ended, "");
  Advance(0.2);
  EXPECT_EQ(ended, "F");
  Advance(1);
  EXPECT_EQ(ended, "F");
}

TEST_F(LoadScreenTest, FadeOutCancelsAPendingFadeInAndKillWithNothingIsHarmless) {
  curtain->TryKillSequence();
  curtain->FadeIn(1, true, true);
  Advance(0.2);
  // Nothing may be reported after this, although the fade-in's time passes.
  curtain->FadeOut(0, false);
  Advance(1);
  EXPECT_EQ(ended, "");
}

}  // namespace
