#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/FadeAnimation.h"
#include "game/ui/ImpulseAnimation.h"
#include "game/ui/ScaleAnimation.h"
#include "game/ui/UIPanel.h"
#include "support/EngineFixture.h"

namespace {

using game::FadeAnimation;

class AnimationKit : public testing_support::EngineTest {
 protected:
  // Gives a fade from 1 to 0 on an object and canvas group of its own. Used as a panel's hide
  // animation it therefore does not touch the panel's content, whose active flag alone shows the
  // hide.
  FadeAnimation& MakeFade(float duration = 1) {
    auto& g = Make("fade");
    group = &g.AddComponent<engine::CanvasGroup>();
    auto& fade = g.AddComponent<FadeAnimation>();
    fade._fadeGroup = group;
    fade._originFade = 1;
    fade._targetFade = 0;
    fade._properties._duration = duration;
    return fade;
  }
  engine::CanvasGroup* group = nullptr;
};

// With looping on and the other loop settings left as they are, the fade runs back and forth
// without end: near 0 after 0.5 s, near 1 after 1 s, and still active several seconds later.
TEST_F(AnimationKit, EndlessYoyoFadePulses) {
  auto& fade = MakeFade(0.5f);
  fade._loop = true;
  fade.Play(nullptr);
  Advance(0.51);
  EXPECT_LT(group->alpha(), 0.05f);
  Advance(0.5);
  EXPECT_GT(group->alpha(), 0.95f);
  Advance(5);
  EXPECT_TRUE(fade.Sequence().IsActive());
}

TEST_F(AnimationKit, ReplayRestartsFromTheOriginAndDropsTheFirstCallback) {
  auto& fade = MakeFade();
  std::string calls;
  fade.Play([&] { calls += "first "; });
  Advance(0.5);
  // Replaying halfway puts alpha back to 1 at once, before any frame. The 1.1 s that follow cover
  // one full run, which would also have been time enough for the first callback to show up.
  fade.Play([&] { calls += "second "; });
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  Advance(1.1);
  EXPECT_EQ(calls, "second ");
}

TEST_F(AnimationKit, StartDelayAppliesWithoutLoopingAndStopLeavesTheValue) {
  auto& fade = MakeFade();
  fade._loopProperties._delays = 0.5f;
  fade.Play(nullptr);
  Advance(0.4);
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  Advance(0.6);
  float mid = group->alpha();
  EXPECT_LT(mid, 1);
  fade.Stop();
  Advance(1);
  EXPECT_FLOAT_EQ(group->alpha(), mid);
}

TEST_F(AnimationKit, ImpulseGoesOutAndBackAndIgnoresLoops) {
  auto& g = Make("impulse");
  auto& imp = g.AddComponent<game::ImpulseAnimation>();
  imp._animatingTransform = &g.transform();
  imp._scaleMultiply = 2;
  imp._animation._duration = 0.2f;
  imp._loop = true;
  imp._loopProperties._delays = 1;
  bool done = false;
  imp.Play([&] { done = true; });
  Advance(0.2);
  EXPECT_NEAR(g.transform().localScale().x, 2, 0.05);
  Advance(0.25);
  EXPECT_TRUE(done);
  EXPECT_NEAR(g.transform().localScale().x, 1, 1e-4);
}

// The Try calls return false when the panel is already in the wanted state, so a caller can tell
// whether anything changed.
TEST_F(AnimationKit, PanelShowsAndHidesItsContent) {
  auto& g = Make("panel");
  auto& content = g.CreateChild("content");
  auto& panel = g.AddComponent<game::UIPanel>();
  panel._content = &content;
  EXPECT_FALSE(panel.TryShow(false));  // already showing
  panel.Hide(true);                   // no hide animation: at once
  EXPECT_FALSE(content.activeSelf());
  EXPECT_TRUE(panel.TryShow(false));
  EXPECT_TRUE(content.activeSelf());
}

// Content must stay active while the 0.5 s fade runs, or the animation would not be seen. It is
// still on at 0.4 s and off by 0.6 s.
TEST_F(AnimationKit, AnAnimatedHideSwitchesTheContentOffAtItsEnd) {
  auto& g = Make("panel");
  auto& content = g.CreateChild("content");
  auto& panel = g.AddComponent<game::UIPanel>();
  panel._content = &content;
  panel._hideAnimation = &MakeFade(0.5f);
  EXPECT_TRUE(panel.TryHide(true));
  Advance(0.4);
  EXPECT_TRUE(content.activeSelf());
  Advance(0.2);
  EXPECT_FALSE(content.activeSelf());
  EXPECT_FALSE(panel.TryHide(true));
}

// Each loop adds 0.25 to where the last one ended. At 0.75 s one and a half loops are done, 0.25 +
// 0.125 = 0.375, and three loops end at 0.75. The linear ease makes the halfway value exact.
TEST_F(AnimationKit, IncrementalFadeLoopsGoOnFromWhereTheLastEnded) {
  auto& fade = MakeFade(0.5f);
  fade._originFade = 0;
  fade._targetFade = 0.25f;
  fade._properties._ease = engine::Ease::Linear;
  fade._loop = true;
  fade._loopProperties._loops = 3;
  fade._loopProperties._type = engine::LoopType::Incremental;
  fade.Play(nullptr);
  Advance(0.75);
  EXPECT_NEAR(group->alpha(), 0.375f, 1e-3);
  Advance(1);
  EXPECT_NEAR(group->alpha(), 0.75f, 1e-3);
}

// A fade that has nothing to animate must still reach its end step, because the panel relies on it
// to switch the content off. The problem is logged as an error.
TEST_F(AnimationKit, HideWithAFadeWithoutCanvasGroupStillSwitchesTheContentOff) {
  auto& g = Make("panel");
  auto& content = g.CreateChild("content");
  auto& panel = g.AddComponent<game::UIPanel>();
  panel._content = &content;
  auto& fade = MakeFade();
  fade._fadeGroup = nullptr;
  panel._hideAnimation = &fade;
  panel.Hide(true);
  Advance(1.1);
  EXPECT_FALSE(content.activeSelf());
  EXPECT_TRUE(log.Contains("has no canvas group", engine::LogLevel::Error));
}

// The hide would finish 0.5 s after its start. Showing at 0.2 s has to cancel that end step, or
// the content would vanish again while the panel counts as shown.
TEST_F(AnimationKit, ShowDuringARunningHideKeepsThePanelShown) {
  auto& g = Make("panel");
  auto& content = g.CreateChild("content");
  auto& panel = g.AddComponent<game::UIPanel>();
  panel._content = &content;
  auto& fade = MakeFade(0.5f);
  panel._hideAnimation = &fade;
  panel.Hide(true);
  Advance(0.2);
  panel.Show(false);
  Advance(1);
  EXPECT_TRUE(content.activeSelf());
}

TEST_F(AnimationKit, DelayedShowAndHideWaitTheirSecondsAndDieWithThePanel) {
  auto& g = Make("panel");
  auto& content = Make("content");  // outlives the panel
  content.SetActive(false);
  auto& panel = g.AddComponent<game::UIPanel>();
  panel._content = &content;
  panel.Show(0.5f, false);
  Advance(0.45);
  EXPECT_FALSE(content.activeSelf());
  Advance(0.1);
  EXPECT_TRUE(content.activeSelf());
  panel.Hide(0.5f, false);
  Advance(0.45);
  EXPECT_TRUE(content.activeSelf());
  Advance(0.1);
  EXPECT_FALSE(content.activeSelf());

  panel.Show(0.5f, false);
  engine::Destroy(g);
  Advance(1);
  EXPECT_FALSE(content.activeSelf()) << "a show asked of a destroyed panel never runs";
}

TEST_F(AnimationKit, AnAnimationSetToPlayOnEnablePlaysEachTimeItsObjectIsSwitchedOn) {
  for (bool playOnEnable : {false, true}) {
    SCOPED_TRACE(playOnEnable);
    auto& fade = MakeFade();
    fade._playOnEnable = playOnEnable;
    group->SetAlpha(0.5f);
    fade.gameObject().SetActive(false);
    fade.gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha(), playOnEnable ? 1 : 0.5f);  // a play starts from the origin
    Advance(1.1);
    EXPECT_NEAR(group->alpha(), playOnEnable ? 0 : 0.5f, 1e-4);
  }
}

TEST_F(AnimationKit, AScaleMakesItsObjectsCanvasGroupOpaqueAndGrowsFromItsOrigin) {
  auto& g = Make("scale");
  auto& canvas = g.AddComponent<engine::CanvasGroup>();
  canvas.SetAlpha(0);
  auto& scale = g.AddComponent<game::ScaleAnimation>();
  scale._scalingTransform = &g.transform();
  scale._originScale = {0, 0, 0};
  scale._targetScale = {2, 2, 2};
  scale._properties._duration = 0.5f;
  scale.Play(nullptr);
  EXPECT_EQ(canvas.alpha(), 1);
  EXPECT_EQ(g.transform().localScale().x, 0);
  Advance(0.6);
  EXPECT_NEAR(g.transform().localScale().x, 2, 1e-4);
}

}  // namespace
