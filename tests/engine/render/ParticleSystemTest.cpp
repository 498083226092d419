#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleSystem;
using engine::ParticleSystemStopAction;
using engine::ParticleSystemStopBehavior;

class Particles : public testing_support::EngineTest {
 protected:
  // A system that waits for Play.
  ParticleSystem& Idle(engine::GameObject& obj) {
    bool wasActive = obj.activeSelf();
    // A system added to an active object starts at once, which is what Burst relies on. With the
    // object off, playOnAwake can be cleared before the system wakes.
    obj.SetActive(false);
    auto& ps = obj.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // Puts back the earlier state instead of forcing true, so an object handed in switched off
    // stays off.
    obj.SetActive(wasActive);
    return ps;
  }
  // A non-looping system, playing from now.
  ParticleSystem& Burst(const char* name, float duration, ParticleSystemStopAction action) {
    // The system is already playing when the lines below set it up. No engine time passes in
    // between, so the duration still counts from zero.
    auto& ps = Make(name).AddComponent<ParticleSystem>();
    ps.loop = false;
    ps.duration = duration;
    ps.stopAction = action;
    return ps;
  }
};

TEST_F(Particles, NonLoopingSystemRaisesTheStopCallbackOnceAfterItsDuration) {
  auto& ps = Burst("hit", 1.0f, ParticleSystemStopAction::Callback);
  int stops = 0;
  ps.OnParticleSystemStopped.Subscribe([&] { ++stops; });
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.isEmitting());
  Advance(0.9);
  EXPECT_EQ(stops, 0);
  Advance(0.2);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(ps.isStopped());
  EXPECT_FALSE(ps.isEmitting());
  ps.Stop();
  Advance(2.0);
  EXPECT_EQ(stops, 1);

  // Played again after resting stopped for a while, it counts its time anew.
  ps.Play();
  Advance(0.9);
  EXPECT_TRUE(ps.isPlaying());
  Advance(0.2);
  EXPECT_EQ(stops, 2);
}

TEST_F(Particles, StopActionRunsWhenTheSystemStopsByItselfOrIsStopped) {
  // One stop action, the way the stop comes about, and what is left afterwards. activeAfter is
  // compared only while the object is alive, so the Destroy rows do not test it.
  struct Row {
    ParticleSystemStopAction action;
    bool explicitStop;
    bool activeAfter, aliveAfter;
    int callbacks;
  };
  const Row rows[] = {
      {ParticleSystemStopAction::None, false, true, true, 0},
      {ParticleSystemStopAction::Disable, false, false, true, 0},
      {ParticleSystemStopAction::Disable, true, false, true, 0},
      {ParticleSystemStopAction::Destroy, false, false, false, 0},
      {ParticleSystemStopAction::Destroy, true, false, false, 0},
      {ParticleSystemStopAction::Callback, true, true, true, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << engine::EnumName(r.action) << (r.explicitStop ? " by Stop" : " by itself"));
    auto& ps = Burst("fx", 0.5f, r.action);
    // The Destroy rows remove the object, and ps with it. The Ref reads as null from then on, so
    // after the stop ps is touched only behind the check on obj.
    engine::Ref<engine::GameObject> obj(ps.gameObject());
    int callbacks = 0;
    ps.OnParticleSystemStopped.Subscribe([&] { ++callbacks; });
    if (r.explicitStop) {
      Frame();
      ps.Stop();
      // Gives the stop action a frame to finish before the results are read.
      Frame();
    } else {
      Advance(0.6);
    }
    EXPECT_EQ(obj.get() != nullptr, r.aliveAfter);
    if (obj) {
      EXPECT_EQ(obj->activeSelf(), r.activeAfter);
      EXPECT_TRUE(ps.isStopped());
    }
    EXPECT_EQ(callbacks, r.callbacks);
  }
}

TEST_F(Particles, LoopingSystemRunsUntilStopped) {
  auto& ps = Make("smoke").AddComponent<ParticleSystem>();
  ps.duration = 1.0f;
  ps.stopAction = ParticleSystemStopAction::Callback;
  int stops = 0;
  ps.OnParticleSystemStopped.Subscribe([&] { ++stops; });
  // 3.5 s over a 1 s cycle is three full rounds and a half, so the clock reads about 0.5. Starting
  // a new round is not a stop and raises no callback.
  Advance(3.5);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_NEAR(ps.time(), 0.5f, 0.05f);
  EXPECT_EQ(stops, 0);
  ps.Stop();
  // No frame runs after Stop, so both the state and the callback must be there when the call
  // returns.
  EXPECT_TRUE(ps.isStopped());
  EXPECT_EQ(stops, 1);
}

TEST_F(Particles, PlayAndStopWithChildrenReachTheActiveSystemsBelow) {
  auto& root = Make("explosion");
  auto& rootPs = Idle(root);
  auto& child = root.CreateChild("sparks");
  auto& childPs = Idle(child);
  auto& grandPs = Idle(child.CreateChild("embers"));
  auto& hidden = root.CreateChild("hidden");
  auto& hiddenPs = Idle(hidden);
  // Switched off only after Idle has finished, which leaves a system below the root that Play has
  // to pass over.
  hidden.SetActive(false);

  rootPs.Play(false);
  EXPECT_TRUE(rootPs.isPlaying());
  EXPECT_TRUE(childPs.isStopped());

  // The root is already playing, yet the call must still reach the systems below it, down to the
  // grandchild.
  rootPs.Play();
  EXPECT_TRUE(childPs.isPlaying());
  EXPECT_TRUE(grandPs.isPlaying());
  EXPECT_TRUE(hiddenPs.isStopped());

  childPs.Stop(false);
  EXPECT_TRUE(childPs.isStopped());
  EXPECT_TRUE(grandPs.isPlaying());

  // The root switching the subtree off does not cut the ember's own stop action.
  rootPs.stopAction = ParticleSystemStopAction::Disable;
  grandPs.stopAction = ParticleSystemStopAction::Callback;
  int emberStops = 0;
  grandPs.OnParticleSystemStopped.Subscribe([&] { ++emberStops; });
  // The stop has to get past childPs, which is already stopped, to reach grandPs. Switching an
  // object off stops its system without a callback, so the ember's count of 1 shows that its own
  // stop came through before or despite the root's Disable.
  rootPs.Stop();
  EXPECT_TRUE(rootPs.isStopped());
  EXPECT_TRUE(grandPs.isStopped());
  EXPECT_FALSE(root.activeSelf());
  EXPECT_EQ(emberStops, 1);
}

TEST_F(Particles, PauseHoldsTheSystemAndPlayResumesIt) {
  auto& ps = Burst("hit", 1.0f, ParticleSystemStopAction::None);
  Advance(0.5);
  ps.Pause();
  // Paused time does not count: after these 2 s the system still stands at 0.5 s of its 1.0 s.
  Advance(2.0);
  EXPECT_TRUE(ps.isPaused());
  EXPECT_FALSE(ps.isStopped());
  EXPECT_FALSE(ps.isEmitting());
  ps.Play();
  // 0.5 + 0.4 = 0.9 s is still inside the duration; the 0.2 s after it makes 1.1 s and ends the
  // run.
  Advance(0.4);
  EXPECT_TRUE(ps.isPlaying());
  Advance(0.2);
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, SwitchingTheObjectOffStopsQuietlyAndPlayOnAwakeRestartsIt) {
  auto& ps = Burst("hit", 1.0f, ParticleSystemStopAction::Callback);
  int stops = 0;
  ps.OnParticleSystemStopped.Subscribe([&] { ++stops; });
  Advance(0.5);
  // Halfway through, at 0.5 s. This stop raises no callback even though the stop action is
  // Callback.
  ps.gameObject().SetActive(false);
  EXPECT_TRUE(ps.isStopped());
  ps.Play();  // a switched-off system does not play
  EXPECT_TRUE(ps.isStopped());
  ps.gameObject().SetActive(true);
  EXPECT_TRUE(ps.isPlaying());
  // The run starts over from zero instead of going on from 0.5 s.
  EXPECT_EQ(ps.time(), 0.0f);
  EXPECT_EQ(stops, 0);
}

TEST_F(Particles, StopEmittingAndClearDropsTheParticles) {
  auto& ps = Make("fire").AddComponent<ParticleSystem>();
  ps.Stop(true, ParticleSystemStopBehavior::StopEmitting);
  // clearCount goes up with each clear, whether it comes from the stop behavior or from a direct
  // Clear; StopEmitting alone leaves it as it is.
  EXPECT_EQ(ps.clearCount(), 0u);
  ps.Play();
  ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.clearCount(), 1u);
  ps.Clear();
  EXPECT_EQ(ps.clearCount(), 2u);
}

}  // namespace
