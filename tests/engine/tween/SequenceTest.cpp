/*
 * Checks that a sequence places tweens, intervals and callbacks on one timeline and plays them as
 * a unit. Tests build the timeline first and then advance the engine's clock, because a sequence
 * that has started takes no more entries. Driven values and the order of notes in a shared list
 * show what ran and when. The cases go on to loops, nesting, killing, completing, a target
 * destroyed midway and a sequence on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;
using Calls = std::vector<std::string>;

class SequenceTest : public testing_support::EngineTest {
 protected:
  // Moves `v` linearly from where it is to 1.
  static Tween Linear(float& v, float duration) {
    // Getter and setter keep a reference to v, so the float must outlive the tween.
    return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1, duration).SetEase(Ease::Linear);
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
  Calls calls;
  float a = 0, b = 0, c = 0;
};

TEST_F(SequenceTest, MoveIntervalAndCallbackRunInOrder) {
  auto& t = Make("mover").transform();
  Sequence seq = Tweens::NewSequence();
  // The move fills 0 to 1 s and the interval 1 to 1.5 s, so the callback sits at 1.5 s, the same
  // moment the sequence completes; the callback still comes first.
  seq.Append(Tweens::LocalMove(t, Vector3(10, 0, 0), 1).SetEase(Ease::Linear).OnComplete(Note("moved")))
      .AppendInterval(0.5f)
      .AppendCallback(Note("callback"))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  Advance(0.5);
  EXPECT_NEAR(t.localPosition().x, 5, 1e-3);  // the sequence alone drives the move
  Advance(0.5);
  EXPECT_NEAR(t.localPosition().x, 10, 1e-3);
  EXPECT_EQ(calls, Calls{"moved"});
  Advance(0.5);
  EXPECT_EQ(calls, (Calls{"moved", "callback", "done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, JoinInsertAndPrependIntervalPlaceTweens) {
  Sequence seq = Tweens::NewSequence();
  // Before the last call a and b run from 0 to 1 s and c from 0.5 to 1.5 s. The prepended interval
  // moves all three by 0.5 s, so c ends at 2 s.
  seq.Append(Linear(a, 1)).Join(Linear(b, 1)).Insert(0.5f, Linear(c, 1)).PrependInterval(0.5f);
  EXPECT_FLOAT_EQ(seq.Duration(), 2);
  struct Expect {
    float a, b, c;
  };
  for (Expect e : {Expect{0, 0, 0}, Expect{0.5f, 0.5f, 0}, Expect{1, 1, 0.5f}, Expect{1, 1, 1}}) {
    Advance(0.5);
    EXPECT_NEAR(a, e.a, 1e-3);
    EXPECT_NEAR(b, e.b, 1e-3);
    EXPECT_NEAR(c, e.c, 1e-3);
  }
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, TweensInsideReadTheirStartWhenReached) {
  auto& t = Make("mover").transform();
  Tweens::NewSequence()
      .Append(Tweens::LocalMove(t, Vector3(10, 0, 0), 1).SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(t, Vector3(10, 10, 0), 1).SetEase(Ease::Linear));
  Advance(1.5);
  // Had the second move read its start when it was made, at x = 0, x would be 5 here.
  EXPECT_NEAR(t.localPosition().x, 10, 1e-3);
  EXPECT_NEAR(t.localPosition().y, 5, 1e-3);
}

TEST_F(SequenceTest, EaseAppliesOverTheWholeTimelineAndDefaultsToLinear) {
  Tweens::NewSequence().Append(Linear(a, 1)).AppendInterval(1);
  Tweens::NewSequence().Append(Linear(b, 1)).AppendInterval(1).SetEase(Ease::InQuad);
  Advance(1);
  EXPECT_NEAR(a, 1, 1e-3);
  EXPECT_NEAR(b, 0.5f, 1e-3);  // a quarter of the way through 2 s
}

TEST_F(SequenceTest, LoopsReplayTheTimeline) {
  struct Case {
    LoopType type;
    float at125, atEnd;
    int callbacks;  // each of the two, at the timeline's start and end
  };
  // A yoyo's way back passes the callbacks without running them.
  // An incremental loop goes on from where the last one ended.
  for (Case k : {Case{LoopType::Restart, 0.25f, 1, 2}, Case{LoopType::Yoyo, 0.75f, 0, 1},
                 Case{LoopType::Incremental, 1.25f, 2, 2}}) {
    SCOPED_TRACE(engine::Format("{0}", k.type));
    // The round's tween reads its start from a, so a value left by the last round would shift the
    // results.
    a = 0;
    int starts = 0, ends = 0, completed = 0;
    Sequence seq = Tweens::NewSequence();
    seq.AppendCallback([&] { ++starts; })
        .Append(Linear(a, 1))
        .AppendCallback([&] { ++ends; })
        .SetLoops(2, k.type)
        .OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    Advance(1.25);
    EXPECT_NEAR(a, k.at125, 1e-3);
    Advance(1);
    EXPECT_NEAR(a, k.atEnd, 1e-3);
    EXPECT_EQ(starts, k.callbacks);
    EXPECT_EQ(ends, k.callbacks);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(SequenceTest, InsertedEntriesPlayInTimelineOrder) {
  auto& t = Make("mover").transform();
  Tweens::NewSequence()
      .Insert(1, Tweens::LocalMove(t, Vector3(0, 10, 0), 1).SetEase(Ease::Linear))
      .Insert(0, Tweens::LocalMove(t, Vector3(10, 0, 0), 1).SetEase(Ease::Linear));
  Advance(1.5);  // the later move starts from where the earlier one ended
  EXPECT_NEAR(t.localPosition().x, 5, 1e-4);
  EXPECT_NEAR(t.localPosition().y, 5, 1e-4);
}

TEST_F(SequenceTest, NestedSequencesReplayWithTheirParent) {
  Sequence inner = Tweens::NewSequence();
  inner.Append(Linear(a, 1)).AppendCallback(Note("inner"));
  Sequence outer = Tweens::NewSequence();
  // One round lasts 2 s, 1 s for inner and 1 s for b, so 2.5 s is half a second into round two: a
  // is halfway again and b is back at 0.
  outer.Append(inner).Append(Linear(b, 1)).SetLoops(2);
  Advance(2.5);
  EXPECT_NEAR(a, 0.5f, 1e-3);  // second round
  EXPECT_NEAR(b, 0, 1e-3);
  EXPECT_EQ(calls, Calls{"inner"});
  Advance(1.5);
  EXPECT_NEAR(a, 1, 1e-3);
  EXPECT_NEAR(b, 1, 1e-3);
  EXPECT_EQ(calls, (Calls{"inner", "inner"}));
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ACallbackMayKillItsSequence) {
  Sequence seq = Tweens::NewSequence();
  // All three callbacks sit at time 0 and fall due in the same frame. The kill has to stop that
  // pass at once, so the third callback and the tween behind it don't run, and the inner tween's
  // OnKill comes before the sequence's own.
  seq.AppendCallback(Note("first"))
      .AppendCallback([&] { seq.Kill(); })
      .AppendCallback(Note("never"))
      .Append(Linear(a, 1).OnKill(Note("inner kill")))
      .OnComplete(Note("never"))
      .OnKill(Note("sequence kill"));
  Advance(0.5);
  EXPECT_EQ(calls, (Calls{"first", "inner kill", "sequence kill"}));
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(a, 0);
}

TEST_F(SequenceTest, CompleteJumpsToTheEndSkippingInnerCallbacks) {
  Sequence seq = Tweens::NewSequence();
  seq.Append(Linear(a, 1)).AppendCallback(Note("inner")).Append(Linear(b, 1)).OnComplete(Note("done"));
  Advance(0.25);
  seq.Complete();
  // At 0.25 s the tween of b had not begun, yet the jump takes it to its end value too.
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 1);
  EXPECT_EQ(calls, Calls{"done"});
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, ATweenInsideIsControlledOnlyThroughItsSequence) {
  Tween inner = Linear(a, 1);
  Sequence seq = Tweens::NewSequence();
  seq.Append(inner);
  // Both calls are refused with a warning: once appended, the tween is timed by its sequence.
  inner.Kill();
  inner.Pause();
  EXPECT_TRUE(inner.IsActive());
  EXPECT_TRUE(log.Contains("inside a sequence", engine::LogLevel::Warning));
  Sequence other = Tweens::NewSequence();
  other.Append(inner);
  // A tween belongs to one sequence, so the second Append adds nothing and the duration stays 0.
  EXPECT_EQ(other.Duration(), 0);
  Advance(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-3);
  seq.Append(Linear(b, 1));  // too late: it has started
  EXPECT_FLOAT_EQ(seq.Duration(), 1);
  EXPECT_TRUE(log.Contains("already started", engine::LogLevel::Warning));
  seq.Pause();
  EXPECT_FALSE(inner.IsPlaying());
}

TEST_F(SequenceTest, ADestroyedTargetInsideIsSkippedAndTheRestPlays) {
  auto& doomed = Make("doomed").AddComponent<engine::CanvasGroup>();
  Tweens::NewSequence()
      .Append(Tweens::Fade(doomed, 0, 1).OnComplete(Note("doomed")).OnKill(Note("doomed")))
      .Join(Linear(a, 1))
      .AppendCallback(Note("end"))
      .OnComplete(Note("done"));
  Advance(0.25);
  // From here on the fade's own callbacks must stay silent, while the joined tween goes on to 1 s
  // and the end callback follows.
  engine::Destroy(doomed.gameObject());
  Advance(1);
  EXPECT_EQ(calls, (Calls{"end", "done"}));
  EXPECT_NEAR(a, 1, 1e-3);
}

TEST_F(SequenceTest, ARealTimeSequenceRunsAtTimeScaleZero) {
  eng->SetTimeScale(0);
  // True puts the sequence on real time, and the tween inside follows it without a SetUpdate of
  // its own.
  Tweens::NewSequence().Append(Linear(a, 1)).SetUpdate(true);
  Tweens::NewSequence().Append(Linear(b, 1));
  Advance(1);
  EXPECT_NEAR(a, 1, 1e-3);
  EXPECT_EQ(b, 0);
}

}  // namespace
