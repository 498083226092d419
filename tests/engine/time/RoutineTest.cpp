#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Routine;

// Records the steps its routines reach.
struct Stepper : engine::Component {
  std::string trace;

  Routine GameTimeWait() {
    trace += "a";
    co_await engine::WaitForSeconds{0.5f};
    trace += "b";
  }
  Routine RealTimeWait() {
    trace += "a";
    co_await engine::WaitForSecondsRealtime{0.5f};
    trace += "b";
  }
  Routine TaskWait() {
    trace += "a";
    // The delay is in milliseconds, unlike the seconds of the two waits above: 500 is over within
    // the 0.6 s that a test advances.
    co_await engine::Delay{500};
    trace += "b";
  }
  Routine SwitchesItselfOff() {
    trace += "a";
    gameObject().SetActive(false);
    trace += "b";  // the running step completes
    co_await engine::NextFrame{};
    trace += "c";
  }
  Routine FrameOrder() {
    trace += "1";
    co_await engine::NextFrame{};
    trace += "2";
    co_await engine::EndOfFrame{};
    trace += "3";
  }
  bool flag = false;
  Routine WaitsForFlag() {
    co_await engine::WaitUntil{[this] { return flag; }};
    trace += "f";
  }
  bool traceLate = false;
  void LateUpdate() override {
    if (traceLate) trace += "L";
  }
};

class Routines : public testing_support::EngineTest {
 protected:
  // A member initialiser runs before SetUp, so Make has to work as soon as the base fixture is
  // constructed.
  Stepper& stepper = Make("stepper").AddComponent<Stepper>();
};

TEST_F(Routines, FirstStepRunsInsideStart) {
  stepper.StartRoutine(stepper.GameTimeWait());
  EXPECT_EQ(stepper.trace, "a");
}

TEST_F(Routines, TimeScaleZeroStopsGameTimeWaitsButNotRealTimeOnes) {
  auto& other = Make("other").AddComponent<Stepper>();
  engine::Time::SetTimeScale(0);
  stepper.StartRoutine(stepper.GameTimeWait());
  other.StartRoutine(other.RealTimeWait());
  // A full second outlasts the 0.5 s real-time wait, while at scale 0 the game-time wait has
  // counted nothing. The 0.6 s at scale 1 further down then ends it.
  Advance(1.0);
  EXPECT_EQ(stepper.trace, "a");
  EXPECT_EQ(other.trace, "ab");
  engine::Time::SetTimeScale(1);
  Advance(0.6);
  EXPECT_EQ(stepper.trace, "ab");
}

TEST_F(Routines, GameTimeWaitEndsAfterItsTime) {
  stepper.StartRoutine(stepper.GameTimeWait());
  Advance(0.4);
  EXPECT_EQ(stepper.trace, "a");
  Advance(0.2);
  EXPECT_EQ(stepper.trace, "ab");
}

TEST_F(Routines, RoutineNeverResumesAfterItsOwnerIsSwitchedOff) {
  stepper.StartRoutine(stepper.GameTimeWait());
  stepper.gameObject().SetActive(false);
  // Switching the object on again must not revive the routine, so the 1 s that follows, twice its
  // wait, adds no b.
  stepper.gameObject().SetActive(true);
  Advance(1.0);
  EXPECT_EQ(stepper.trace.find('b'), std::string::npos);
}

// Owners without routines are skipped when switched off: the routines that
// finished and left must not make one still waiting look like none.
TEST_F(Routines, SwitchingOffStopsTheRoutineLeftAfterOthersFinished) {
  stepper.StartRoutine(stepper.FrameOrder());
  stepper.StartRoutine(stepper.GameTimeWait());
  Advance(0.1);
  EXPECT_EQ(stepper.trace, "1a23");
  stepper.gameObject().SetActive(false);
  stepper.gameObject().SetActive(true);
  Advance(1.0);
  EXPECT_EQ(stepper.trace, "1a23");
}

TEST_F(Routines, StepThatSwitchesItsOwnerOffCompletes) {
  stepper.StartRoutine(stepper.SwitchesItselfOff());
  Advance(0.1);
  EXPECT_EQ(stepper.trace, "ab");
}

TEST_F(Routines, TaskSurvivesDeactivationButNotDestruction) {
  auto& other = Make("other").AddComponent<Stepper>();
  stepper.StartTask(stepper.TaskWait());
  other.StartTask(other.TaskWait());
  stepper.gameObject().SetActive(false);
  engine::Ref<Stepper> gone(&other);
  engine::Destroy(other.gameObject());
  Advance(0.6);
  EXPECT_EQ(stepper.trace, "ab");
  EXPECT_FALSE(gone);  // and nothing ran on the freed object (ASan would say)
}

TEST_F(Routines, DelayCallIsCancelledWithItsOwner) {
  int calls = 0;
  auto& other = Make("other").AddComponent<Stepper>();
  stepper.DelayCall(100, [&] { ++calls; });
  other.DelayCall(100, [&] { ++calls; });
  engine::Destroy(other.gameObject());
  Advance(0.2);
  EXPECT_EQ(calls, 1);
}

// An owner that goes without the engine's destroy step (a loose object that is
// simply dropped) still ends its routines: each pass asks whether it lives.
TEST_F(Routines, DelayCallOfAnOwnerDroppedWithoutDestroyNeverRuns) {
  int calls = 0;
  auto loose = std::make_unique<engine::GameObject>("loose");
  loose->AddComponent<Stepper>().DelayCall(100, [&] { ++calls; });
  stepper.DelayCall(100, [&] { ++calls; });
  loose.reset();
  Advance(0.2);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, NextFrameAndEndOfFrameKeepTheirPlaceInTheFrame) {
  Frame();  // past Start
  stepper.traceLate = true;
  stepper.StartRoutine(stepper.FrameOrder());
  Frame();
  // 1 (started), then next frame: routine pass "2", LateUpdate, end of frame "3"
  EXPECT_EQ(stepper.trace, "12L3");
}

TEST_F(Routines, WaitUntilAndStopByHandle) {
  auto handle = stepper.StartRoutine(stepper.WaitsForFlag());
  auto& other = Make("other").AddComponent<Stepper>();
  auto stopped = other.StartRoutine(other.WaitsForFlag());
  stopped.Stop();
  // The stopped routine's condition is now true, so an f in its trace would mean that Stop had not
  // ended it.
  other.flag = true;
  Advance(0.1);
  EXPECT_TRUE(handle.Running());
  stepper.flag = true;
  Frame();
  EXPECT_FALSE(handle.Running());
  EXPECT_NE(stepper.trace.find('f'), std::string::npos);
  EXPECT_EQ(other.trace.find('f'), std::string::npos);
}

TEST_F(Routines, MainThreadQueueRunsPostedWorkOnTheNextFrame) {
  int calls = 0;
  // Joining first means the post has happened, so a count of 0 shows that Post queues the work and
  // doesn't run it on the calling thread.
  std::thread([&] { eng->mainThread().Post([&] { ++calls; }); }).join();
  EXPECT_EQ(calls, 0);
  Frame();
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, GameTimeKeepsCountingAcrossSceneLoads) {
  eng->SetBuildList({{"A", [](engine::Scene&) {}}});
  Advance(1.0);
  double before = engine::Time::timeAsDouble();
  ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(0));
  Frame();
  EXPECT_GT(engine::Time::timeAsDouble(), before);
  // One frame has passed since the load, about 0.017 s, so this clock restarted while the total
  // went on.
  EXPECT_LT(engine::Time::timeSinceLevelLoad(), 0.02f);
}

}  // namespace
