#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

class TweenTest : public testing_support::EngineTest {
 protected:
  engine::CanvasGroup& Group(const char* name = "group") { return Make(name).AddComponent<engine::CanvasGroup>(); }
  // A plain float driven through To, linear unless told.
  Tween Value(float end, float duration, Ease ease = Ease::Linear) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration).SetEase(ease);
  }
  float value = 0;
  std::vector<std::string> calls;
};

TEST_F(TweenTest, FadeReachesItsEndAndCompletesOnce) {
  auto& group = Group();
  int completed = 0;
  Tween t = Tweens::Fade(group, 0, 0.5f).OnComplete([&] { ++completed; });
  Advance(0.25);
  EXPECT_GT(group.alpha(), 0);
  EXPECT_LT(group.alpha(), 1);
  EXPECT_TRUE(t.IsActive());
  Advance(0.25);
  EXPECT_FLOAT_EQ(group.alpha(), 0);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Advance(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, GraphicFadesTouchOnlyTheAlpha) {
  auto& image = Make("image").AddComponent<engine::Image>();
  auto& text = Make("text").AddComponent<engine::Text>();
  image.color = engine::Color(0.2f, 0.4f, 0.6f, 1);
  text.color = engine::Color::BLACK;
  Tweens::Fade(image, 0.25f, 0.5f);
  Tweens::Fade(text, 0, 0.5f);
  Advance(0.5);
  EXPECT_EQ(image.color, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_EQ(text.color, engine::Color::CLEAR);
}

TEST_F(TweenTest, EaseDefaultsToOutQuad) {
  // Calls To directly because Value sets a linear ease, which would hide the default.
  Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1, 1);
  Advance(0.5);
  EXPECT_NEAR(value, 0.75f, 1e-4);
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStarts) {
  auto& group = Group();
  Tweens::Fade(group, 0, 1).SetEase(Ease::Linear);
  group.SetAlpha(0.5f);  // before the first frame: the fade runs from here
  // Half of a linear fade from 0.5 to 0 gives 0.25; a start read at creation, when alpha was 1,
  // would give 0.5.
  Advance(0.5);
  EXPECT_NEAR(group.alpha(), 0.25f, 1e-4);
}

TEST_F(TweenTest, DelayHoldsTheValueAndTheStartIsReadAfterIt) {
  auto& group = Group();
  int started = 0;
  Tween t = Tweens::Fade(group, 0, 0.5f).SetDelay(0.5f).OnStart([&] { ++started; });
  Advance(0.25);
  EXPECT_EQ(group.alpha(), 1);
  group.SetAlpha(0.5f);
  Advance(0.25);
  EXPECT_EQ(started, 1);
  // The delay is not part of the elapsed time: after 0.5 s the tween has started but stands at 0.
  EXPECT_NEAR(t.Elapsed(), 0, 1e-6);
  Advance(0.25);  // half way, out-quad: 0.5 + (0 - 0.5) * 0.75
  EXPECT_NEAR(group.alpha(), 0.125f, 1e-4);
  EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, TimeScaleStopsGameTimeTweensButNotRealTimeOnes) {
  float real = 0, game = 0, half = 0;
  auto linear = [](float& v, float d) {
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, d).SetEase(Ease::Linear);
  };
  Tween r = linear(real, 1).SetUpdate(true);
  Tween g = linear(game, 1);
  eng->SetTimeScale(0);
  Advance(1);
  EXPECT_FLOAT_EQ(real, 1);
  EXPECT_FALSE(r.IsActive());
  EXPECT_EQ(game, 0);
  EXPECT_TRUE(g.IsActive());

  // At half speed 1 s of real time is 0.5 s of game time. The held tween goes on from 0 and the
  // new one starts from 0, so both reach 0.5.
  eng->SetTimeScale(0.5);
  linear(half, 1);
  Advance(1);
  EXPECT_NEAR(game, 0.5f, 1e-4);
  EXPECT_NEAR(half, 0.5f, 1e-4);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    value = 0;
    calls.clear();
    Tween t = Value(10, 1).OnComplete([&] { calls.push_back("complete"); }).OnKill([&] { calls.push_back("kill"); });
    Advance(0.5);
    t.Kill(complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(value, complete ? 10 : 5, 1e-3);
    EXPECT_EQ(calls, complete ? (std::vector<std::string>{"complete", "kill"}) : (std::vector<std::string>{"kill"}));
    // A dead handle does nothing.
    t.SetDelay(1).SetLoops(3).OnComplete([&] { calls.push_back("late"); }).Play();
    t.Kill(true);
    float held = value;
    Advance(1);
    EXPECT_EQ(value, held);
    EXPECT_EQ(calls.size(), complete ? 2u : 1u);
  }
}

TEST_F(TweenTest, LoopsOfEachType) {
  struct Case {
    LoopType type;
    int loops;
    float at125, atEnd;
  };
  // At 1.25 s a tween to 10 is a quarter into its second loop: Restart gives 2.5, Yoyo on its way
  // back 10 - 2.5 = 7.5, Incremental 10 + 2.5 = 12.5. A Yoyo ends at 0 after an even number of
  // loops and at 10 after an odd one.
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 10},
      {LoopType::Yoyo, 2, 7.5f, 0},
      {LoopType::Yoyo, 3, 7.5f, 10},
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::Format("{0} x{1}", c.type, c.loops));
    value = 0;
    int completed = 0;
    Tween t = Value(10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    Advance(1.25);
    EXPECT_NEAR(value, c.at125, 1e-3);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Advance(c.loops - 1.25 + 0.5);
    EXPECT_NEAR(value, c.atEnd, 1e-3);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsRunOnAndCompleteEndsTheCurrentLoop) {
  int completed = 0;
  Tween t = Value(10, 1).SetLoops(-1).OnComplete([&] { ++completed; });
  Advance(10.25);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(value, 2.5f, 1e-3);
  // Elapsed(false) counts within the current loop: 10.25 s leaves 0.25 s after ten whole loops.
  EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-3);
  t.Complete();
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween t = Value(10, 1);
  Advance(0.25);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Advance(1);
  EXPECT_NEAR(value, 2.5f, 1e-3);
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  Advance(0.25);
  EXPECT_NEAR(value, 5, 1e-3);
}

TEST_F(TweenTest, ADestroyedTargetNeverCallsBack) {
  auto& doomed = Group("doomed");
  auto& kept = Group("kept");
  int updates = 0, ends = 0;
  // The callbacks read their target, so one running on a freed object would show under ASan.
  auto count = [&](Tween t, engine::CanvasGroup& group) {
    engine::CanvasGroup* g = &group;
    // The comparison is true for an alpha of 0 or more, so a call adds 1 and reads the target on
    // the way.
    return t.OnUpdate([&updates, g] { updates += g->alpha() >= 0; })
        .OnComplete([&ends, g] { ends += g->alpha() >= 0; })
        .OnKill([&ends, g] { ends += g->alpha() >= 0; });
  };
  Tween fade = count(Tweens::Fade(doomed, 0, 1), doomed);
  // A delayed call takes no target when it is made; SetTarget ties it to the object, so it goes
  // when the object does.
  Tween call = count(Tweens::DelayedCall(0.5f, [] {}).SetTarget(doomed.transform()), doomed);
  Tween other = count(Tweens::Fade(kept, 0, 1), kept);
  Advance(0.25);
  engine::Destroy(doomed.gameObject());
  Frame();  // the object goes at the end of this frame
  // Taken after the frame that removes the object. 0.25 s is 15 frames and Frame makes 16, so of
  // the kept fade's 60 frames 44 are left.
  int before = updates;
  Advance(1);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(ends, 2);               // only the kept fade's OnComplete and OnKill
  EXPECT_EQ(updates - before, 44);  // only the kept fade: frames 17 to 60
}

TEST_F(TweenTest, KillTweensOfKillsOnlyThatTarget) {
  auto& a = Group("a");
  auto& b = Group("b");
  int killed = 0;
  Tween ta1 = Tweens::Fade(a, 0, 1).OnKill([&] { ++killed; });
  Tween ta2 = Tweens::Fade(a, 0, 1).SetDelay(0.5f);
  Tween tb = Tweens::Fade(b, 0, 1);
  Advance(0.5);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // Both tweens on a are counted, but one of them has no OnKill, so killed rises by one.
  EXPECT_EQ(Tweens::KillTweensOf(a), 2);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(ta1.IsActive() || ta2.IsActive());
  EXPECT_TRUE(tb.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_EQ(Tweens::KillTweensOf(b, true), 1);
  EXPECT_FLOAT_EQ(b.alpha(), 0);
}

TEST_F(TweenTest, ComponentTweensReachTheirEnds) {
  auto& parent = Make("parent");
  parent.transform().SetPosition(Vector3(100, 0, 0));
  auto& child = parent.CreateChild("child");
  auto& other = Make("other");
  auto& rect = Make("rect").AddComponent<engine::RectTransform>();
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetFillAmount(0);
  // Move works in world space: with the parent at x = 100, the target 110 is local x = 10, which
  // the end check expects.
  Tweens::Move(child.transform(), Vector3(110, 5, 0), 1);
  Tweens::LocalMove(other.transform(), Vector3(0, 0, 3), 1);
  Tweens::Scale(other.transform(), 2.0f, 1);
  Tweens::AnchorPos(rect, engine::Vector2(100, -50), 1).SetEase(Ease::Linear);
  Tweens::FillAmount(image, 1, 1);
  Advance(0.5);
  EXPECT_NEAR(rect.anchoredPosition().x, 50, 1e-3);
  EXPECT_NEAR(rect.anchoredPosition().y, -25, 1e-3);
  // No parent rect: the Transform follows the anchored position.
  EXPECT_NEAR(rect.transform().localPosition().x, 50, 1e-3);
  Advance(0.5);
  auto near = [](Vector3 a, Vector3 b) { return engine::Distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(child.transform().localPosition(), Vector3(10, 5, 0)));
  EXPECT_TRUE(near(other.transform().localPosition(), Vector3(0, 0, 3)));
  EXPECT_TRUE(near(other.transform().localScale(), Vector3(2, 2, 2)));
  EXPECT_EQ(rect.anchoredPosition(), engine::Vector2(100, -50));
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

TEST_F(TweenTest, TweensMadeInACallbackStartInTheNextFrame) {
  Tween later;
  Value(1, 0.5f).OnComplete([&] { later = Tweens::DelayedCall(1, [] {}); });
  Advance(0.5);
  ASSERT_TRUE(later.IsActive());
  // The new tween gets no time in the frame that made it; its clock moves with the next one.
  EXPECT_EQ(later.Elapsed(), 0);
  Frame();
  EXPECT_GT(later.Elapsed(), 0);
}

TEST_F(TweenTest, CallbacksMayKillAndCompleteTweensIncludingTheirOwn) {
  // Declared ahead of the callbacks, which capture the handles by reference and read them when
  // they run. So completed can be assigned last, as the call that uses it comes 0.3 s later.
  Tween victim, completed, self, finisher;
  bool victimKilled = false;
  int updatesAfterKill = 0;
  float chained = 0;
  // Made first, so in its last pass it runs before the victim it kills.
  Tweens::DelayedCall(0.3f, [&] {
    victim.Kill();
    completed.Complete();
  });
  victim = Value(10, 1).OnUpdate([&] { updatesAfterKill += victimKilled; }).OnKill([&] {
    victimKilled = true;
    calls.push_back("victim kill");
  });
  self = Tweens::DelayedCall(1, [] {})
             .OnUpdate([&] {
               // This comes true just after 0.05 s, so "self kill" is the first entry, and the
               // OnComplete due at 1 s must not run.
               if (self.Elapsed() > 0.05f) self.Kill();
             })
             .OnComplete([&] { calls.push_back("self complete"); })
             .OnKill([&] { calls.push_back("self kill"); });
  // Ends itself from inside its own completion: neither call may run the callbacks again, so
  // complete and kill appear once each.
  finisher = Tweens::DelayedCall(0.2f, [&] {
               calls.push_back("finisher complete");
               finisher.Complete();
               finisher.Kill(true);
             }).OnKill([&] { calls.push_back("finisher kill"); });
  completed = Tweens::To([&] { return chained; }, [&](float v) { chained = v; }, 5, 10);
  Advance(0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"self kill", "finisher complete", "finisher kill", "victim kill"}));
  EXPECT_EQ(updatesAfterKill, 0);
  EXPECT_FLOAT_EQ(chained, 5);
  EXPECT_FALSE(completed.IsActive());
}

TEST_F(TweenTest, AThrowingSetterIsLoggedAndKillsOnlyItsTween) {
  struct Case {
    void (*raise)();
    const char* line;
  };
  const Case cases[] = {
      {[] { throw std::runtime_error("boom"); }, "Tween failed: boom; killed"},
      {[] { throw 7; }, "Tween failed; killed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    bool killHeard = false;
    Tween bad = Tweens::To([] { return 0.0f; }, [&c](float) { c.raise(); }, 1, 1);
    bad.OnKill([&killHeard] { killHeard = true; });
    Tween good = Value(1, 1);
    EXPECT_NO_THROW(Advance(0.5));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(killHeard);  // killed silently
    EXPECT_TRUE(good.IsActive());
    EXPECT_TRUE(log.Contains(c.line, engine::LogLevel::Error));
  }
}

TEST_F(TweenTest, EachEngineGetsItsOwnSystemAndDropsItsTweens) {
  // A probe for ownership: the callback's copy makes the count 2 while the tween lives, so a count
  // of 1 shows that the callback was destroyed with the engine.
  auto held = std::make_shared<int>(0);
  Tweens::DelayedCall(10, [held] {});
  engine::TweenSystem* first = engine::TweenSystem::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ActiveCount(), 1u);
  eng.reset();
  EXPECT_EQ(held.use_count(), 1);  // the engine took its tweens with it
  EXPECT_EQ(engine::TweenSystem::Current(), nullptr);
  // With no engine there is nothing to run a tween, and the handle that comes back is a dead one.
  EXPECT_FALSE(Tweens::DelayedCall(1, [] {}).IsActive());

  eng = std::make_unique<engine::Engine>();
  int ran = 0;
  Tweens::DelayedCall(0.1f, [&] { ++ran; });
  // One, not more: neither the first engine's tween nor the one asked for in between has carried
  // over.
  EXPECT_EQ(engine::TweenSystem::Current()->ActiveCount(), 1u);
  Advance(0.2);
  EXPECT_EQ(ran, 1);
}

}  // namespace
