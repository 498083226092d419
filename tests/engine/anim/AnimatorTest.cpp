#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationEventTarget.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/AnimatorSystem.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;

// Records every event it is offered, with the playback time it reads back.
struct Recorder : engine::Component, engine::AnimationEventTarget {
  std::vector<std::string> calls;
  std::vector<float> times;
  std::vector<int> ints;
  // Runs after the event has been recorded, so a callback that throws or destroys the object still
  // leaves its entry in the lists.
  std::function<void()> onCall;
  bool OnAnimationEvent(std::string_view function, const AnimationEvent& e) override {
    calls.emplace_back(function);
    // Read during the callback: the value is the playback time the animator reports while this
    // event is delivered, which lets a test see whether several events of one frame get distinct,
    // rising times.
    times.push_back(GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).normalizedTime);
    ints.push_back(e.intParameter);
    if (onCall) onCall();
    return true;
  }
};

AnimationEvent Ev(float t, const char* function, int value = 0) {
  AnimationEvent e;
  e.normalizedTime = t;
  e.function = function;
  e.intParameter = value;
  return e;
}

// Builds a new controller on each call. The tests' numbers depend on these lengths and event
// times, so changing one means recalculating the expected counts.
std::shared_ptr<const AnimatorController> Soldier() {
  AnimatorController c;
  c.name = "TestSoldier";
  // The order is name, length in seconds, loop, events. Event times are fractions of the length:
  // StepLeft at 0.25 of Walk's 0.5 s falls 0.125 s into each loop.
  c.states = {
      {"Idle", 1.0f, true, {}},
      {"Walk", 0.5f, true, {Ev(0.75f, "StepRight"), Ev(0.25f, "StepLeft")}},  // out of order on purpose
      {"Shoot", 0.4f, false, {Ev(0.5f, "Shoot", 3)}},
      {"Spin", 0.1f, true, {Ev(0.25f, "A"), Ev(0.75f, "B")}},
      {"Wave", 1.0f, true, {Ev(0.0f, "Hello")}},
  };
  return std::make_shared<const AnimatorController>(c);
}

// Leaves the animator in Idle with no frame run yet. Idle has no events, so whatever the recorder
// holds comes from the state a test asked for.
class AnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    auto& go = Make("Soldier");
    animator = &go.AddComponent<Animator>();
    recorder = &go.AddComponent<Recorder>();
    animator->SetController(Soldier());
  }
  engine::AnimatorStateInfo Now() const { return animator->GetCurrentAnimatorStateInfo(0); }

  // Both pointers are non-owning; the components belong to the game object made in SetUp.
  Animator* animator = nullptr;
  Recorder* recorder = nullptr;
};

TEST(AnimatorHashTest, StateHashesAreFnv1aAndDistinct) {
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("")), 2166136261u);
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("a")), 0xE40C292Cu);
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("foobar")), 0xBF9CF968u);
  // The list holds a pair that differs only in case, and a layer-qualified name beside its short
  // form, which must hash differently although IsName accepts either.
  const char* names[] = {"Idle", "idle", "Walk", "Run", "Shoot", "Reload", "Die", "Base Layer.Idle"};
  for (const char* a : names)
    for (const char* b : names)
      if (std::string(a) != b) {
        EXPECT_NE(Animator::StringToHash(a), Animator::StringToHash(b)) << a << " " << b;
      }
}

TEST_F(AnimatorTest, StartsInTheDefaultStateAndCountsLoopsPastOne) {
  EXPECT_TRUE(Now().IsName("Idle"));
  EXPECT_TRUE(Now().IsName("Base Layer.Idle"));
  EXPECT_EQ(Now().shortNameHash, Animator::StringToHash("Idle"));
  // Idle lasts 1 s, so the whole part of the normalized time counts finished loops and the
  // fraction is the place in the current one: 2.5 is halfway through the third.
  Advance(2.5);
  EXPECT_NEAR(Now().normalizedTime, 2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(Now().length, 1.0f);

  // Half a second at double speed adds a full loop to the 2.5 already played.
  animator->speed = 2;
  Advance(0.5);
  EXPECT_NEAR(Now().normalizedTime, 3.5f, 1e-3f);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopInTimeOrder) {
  animator->Play("Walk");
  Advance(2.0);  // four loops of 0.5 s
  // StepLeft comes first although the controller lists StepRight first. This controller never
  // passes through FromJson, so the sorting done there can't be what orders these events.
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {"StepLeft", "StepRight"});
  EXPECT_EQ(recorder->calls, expected);
}

TEST_F(AnimatorTest, OneLongFrameFiresEveryCrossingInOrder) {
  animator->Play("Spin");
  Frame();  // the state starts
  // Drops whatever the starting frame recorded, leaving only the long step to be compared. That
  // frame must end before 0.25, or the first A would be lost here; 1/60 s of a 0.1 s clip is about
  // 0.17.
  recorder->calls.clear();
  recorder->times.clear();
  float start = Now().normalizedTime;
  eng->Step(1.0 / 3.0);  // 3.33 loops of a 0.1 s clip
  std::vector<std::string> expected;
  // Events lie half a loop apart, at 0.25, 0.75, 1.25 and so on. Doubling and truncating gives 0,
  // 1, 2, so even results are A and odd ones B.
  for (float t = 0.25f; t < start + 10.0f / 3.0f; t += 0.5f)
    expected.push_back(static_cast<int>(t * 2) % 2 ? "B" : "A");
  EXPECT_EQ(recorder->calls, expected);
  for (std::size_t i = 1; i < recorder->times.size(); ++i) EXPECT_GT(recorder->times[i], recorder->times[i - 1]);
}

TEST_F(AnimatorTest, EventAtZeroFiresOnEnteringTheStateAndEachLoop) {
  animator->Play("Wave");
  Frame();
  EXPECT_EQ(recorder->calls.size(), 1u);
  // Two more seconds of a 1 s clip pass the loop starts at 1.0 and 2.0, adding two calls to the
  // one made on entry.
  Advance(2.0);
  EXPECT_EQ(recorder->calls.size(), 3u);
}

TEST_F(AnimatorTest, NonLoopingClipFiresUpToItsEndAndHolds) {
  animator->Play("Shoot");
  // Five times the 0.4 s length: the event at 0.2 s fires once, then the time stays at 1 instead
  // of counting on.
  Advance(2.0);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"Shoot"});
  EXPECT_EQ(recorder->ints, std::vector<int>{3});
  EXPECT_TRUE(Now().IsName("Shoot"));
  EXPECT_FLOAT_EQ(Now().normalizedTime, 1.0f);

  animator->Play("Shoot");  // already playing: goes on
  Advance(0.5);
  EXPECT_EQ(recorder->calls.size(), 1u);
  // Passing an explicit start time is what forces the restart; the call above, without one, leaves
  // the finished clip alone. Half a second is enough to pass the event at 0.2 s again.
  animator->Play("Shoot", 0, 0.0f);  // restart
  Advance(0.5);
  EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(AnimatorTest, CrossFadeSwitchesStateAfterTheTransition) {
  // The duration is a fraction of the current state's length, not seconds. With Idle at 1 s the
  // two happen to be equal.
  animator->CrossFade(Animator::StringToHash("Walk"), 0.5f);
  EXPECT_TRUE(Now().IsName("Idle")) << "takes effect in the animation phase";
  Frame();
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(Now().IsName("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
  Advance(0.55);  // half of Idle's 1 s
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Now().IsName("Walk"));
  // About 1.13 loops of Walk. Had Walk begun only once the fade was over, the value would be near
  // 0.13, well outside the tolerance.
  EXPECT_NEAR(Now().normalizedTime, (0.55f + 1 / 60.0f) / 0.5f, 0.05f) << "the new state played during the fade";
  EXPECT_FALSE(recorder->calls.empty()) << "and fired its events";
}

TEST_F(AnimatorTest, UnknownStateWarnsAndTheCurrentOneGoesOn) {
  // One request by name and one by raw hash; neither matches a state, and Idle's time must run on
  // as if nothing had been asked.
  animator->CrossFade("Dance", 0.1f);
  animator->Play(12345);
  Advance(0.5);
  EXPECT_TRUE(Now().IsName("Idle"));
  EXPECT_NEAR(Now().normalizedTime, 0.5f, 1e-3f);
  EXPECT_TRUE(log.Contains("has no state with hash", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("'Idle' plays on", engine::LogLevel::Warning));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPlaybackAndEvents) {
  animator->Play("Walk");
  Advance(0.1);
  auto before = Now();
  std::size_t fired = recorder->calls.size();
  eng->SetTimeScale(0);
  // At normal scale this would be four loops of Walk and eight events.
  Advance(2.0);
  EXPECT_EQ(Now().normalizedTime, before.normalizedTime);
  EXPECT_EQ(recorder->calls.size(), fired);
}

TEST_F(AnimatorTest, DisabledAnimatorFiresNothingAndRestartsFromItsDefaultState) {
  animator->Play("Walk");
  Advance(0.1);
  animator->SetEnabled(false);
  std::size_t fired = recorder->calls.size();
  Advance(2.0);
  EXPECT_EQ(recorder->calls.size(), fired);
  // Switching the component off drops Walk at once: the state reads as Idle at time zero while the
  // animator is still disabled.
  EXPECT_TRUE(Now().IsName("Idle"));
  EXPECT_EQ(Now().normalizedTime, 0.0f);

  // With this flag the state and its time survive. This half deactivates the whole game object
  // instead of the component.
  animator->keepAnimatorStateOnDisable = true;
  animator->SetEnabled(true);
  animator->Play("Walk");
  Advance(0.1);
  animator->gameObject().SetActive(false);
  float held = Now().normalizedTime;
  Advance(1.0);
  EXPECT_TRUE(Now().IsName("Walk"));
  EXPECT_EQ(Now().normalizedTime, held);
}

// Each case ends playback from inside the first callback of a long frame. The remaining crossings
// of that frame must then be dropped, even though they were already due.
TEST_F(AnimatorTest, ReceiverThatEndsTheObjectStopsTheFramesEvents) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> act;
  };
  const Case cases[] = {
      {"destroy", [](Animator& a) { engine::Destroy(a.gameObject()); }},
      {"deactivate", [](Animator& a) { a.gameObject().SetActive(false); }},
      {"disable", [](Animator& a) { a.SetEnabled(false); }},
      {"swap controller", [](Animator& a) { a.SetController(nullptr); }},
      {"load a scene", [](Animator&) { engine::SceneManager::LoadScene(0); }},
  };
  // Gives LoadScene(0) a scene to load in the last case.
  eng->SetBuildList({{"Empty", [](engine::Scene&) {}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& go = Make("Victim");
    auto& a = go.AddComponent<Animator>();
    auto& r = go.AddComponent<Recorder>();
    a.SetController(Soldier());
    a.Play("Spin");
    Frame();
    int calls = 0;
    // Set only after the starting frame, so the count covers the long step alone. The lambda
    // refers to locals of this loop pass, so it must not be called once the pass ends.
    r.onCall = [&] {
      ++calls;
      c.act(a);
    };
    eng->Step(1.0 / 3.0);  // would cross seven events
    EXPECT_EQ(calls, 1);
    Frame();
  }
}

// The event stays whole for the targets after one that swaps the controller
// (and with it the states the event belongs to).
TEST_F(AnimatorTest, TargetsAfterOneThatSwapsTheControllerStillHearTheEvent) {
  auto& second = animator->gameObject().AddComponent<Recorder>();
  recorder->onCall = [&] { animator->SetController(nullptr); };
  animator->Play("Spin");
  Frame();
  Advance(0.05);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"A"});
  EXPECT_EQ(second.calls, std::vector<std::string>{"A"});
}

// Animators gone between frames leave holes that the next pass closes; the
// ones moved down are still found when they go in turn.
TEST_F(AnimatorTest, AnimatorsGoneBetweenFramesAreDroppedWhereverTheyStood) {
  engine::AnimatorSystem& system = *engine::AnimatorSystem::Current();
  std::vector<engine::GameObject*> others;
  for (const char* name : {"First", "Second", "Third"}) {
    auto& go = Make(name);
    go.AddComponent<Animator>().SetController(Soldier());
    others.push_back(&go);
  }
  Frame();
  ASSERT_EQ(system.animatorCount(), 4u);
  engine::Destroy(*others[0]);
  Frame();
  Frame();
  EXPECT_EQ(system.animatorCount(), 3u);
  engine::Destroy(*others[2]);
  Frame();
  Frame();
  EXPECT_EQ(system.animatorCount(), 2u);
  animator->Play("Spin");
  Advance(0.05);
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"A"}) << "the first animator plays on";
}

TEST_F(AnimatorTest, UnansweredEventsWarnOncePerFunction) {
  // With the recorder off, only the handler for StepLeft is left. StepRight goes unanswered in all
  // four loops yet may be logged just once.
  recorder->SetEnabled(false);
  auto& receiver = animator->gameObject().AddComponent<engine::AnimationEventReceiver>();
  int lefts = 0;
  receiver.On("StepLeft", [&](const AnimationEvent&) { ++lefts; });
  animator->Play("Walk");
  Advance(2.0);
  EXPECT_EQ(lefts, 4);
  EXPECT_TRUE(recorder->calls.empty()) << "a disabled target is not called";
  int warnings = 0;
  for (const auto& line : log.lines())
    if (line.text.find("no receiver for animation event 'StepRight'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(log.Contains("no receiver for animation event 'StepLeft'"));
}

TEST_F(AnimatorTest, ThrowingReceiverIsLoggedAndTheOthersStillRun) {
  // The recorder was added before the receiver below, and its exception must not keep the same
  // event from reaching that second component.
  recorder->onCall = [] { throw std::runtime_error("jammed"); };
  auto& receiver = animator->gameObject().AddComponent<engine::AnimationEventReceiver>();
  int shots = 0;
  receiver.On("Shoot", [&](const AnimationEvent&) { ++shots; });
  animator->Play("Shoot");
  Advance(1.0);
  EXPECT_EQ(shots, 1);
  EXPECT_TRUE(log.Contains("Animation event 'Shoot' of state 'Shoot' failed: jammed", engine::LogLevel::Error));
}

TEST_F(AnimatorTest, ControllersAreFoundByNameAndOutliveTheirReplacement) {
  engine::AnimatorControllers::Register(*Soldier());
  ASSERT_TRUE(animator->SetController("TestSoldier"));
  animator->Play("Walk");
  Frame();
  AnimatorController other;
  other.name = "TestSoldier";
  // The replacement has no Walk state, so an animator that looked its controller up again by name
  // could not still be in Walk.
  other.states = {{"Only", 1.0f, true, {}}};
  ASSERT_TRUE(engine::AnimatorControllers::Register(other));
  Advance(0.5);
  EXPECT_TRUE(Now().IsName("Walk")) << "the animator keeps the controller it was given";
  EXPECT_FALSE(animator->SetController("NoSuchController"));
  EXPECT_TRUE(log.Contains("no animator controller is named 'NoSuchController'", engine::LogLevel::Error));
}

// The events are given in reverse time order, and Aim leaves out loop, which must then read as
// false. The default state is the second one, so falling back to index 0 would show.
TEST(AnimatorControllerJsonTest, ReadsEveryFieldAndSortsEvents) {
  std::string error;
  auto c = AnimatorController::FromJson(R"({
    "name": "Rifleman", "defaultState": "Aim",
    "states": [
      { "name": "Idle", "length": 2, "loop": true },
      { "name": "Aim", "length": 0.5,
        "events": [ { "normalizedTime": 0.9, "function": "Fire", "intParameter": 2, "floatParameter": 0.5,
                      "stringParameter": "rifle" },
                    { "normalizedTime": 0.1, "function": "Raise" } ] } ] })",
                                        error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->name, "Rifleman");
  ASSERT_EQ(c->states.size(), 2u);
  EXPECT_TRUE(c->states[0].loop);
  EXPECT_FALSE(c->states[1].loop);
  EXPECT_EQ(c->DefaultStateIndex(), 1);
  ASSERT_EQ(c->states[1].events.size(), 2u);
  EXPECT_EQ(c->states[1].events[0].function, "Raise");
  const AnimationEvent& fire = c->states[1].events[1];
  EXPECT_EQ(fire.intParameter, 2);
  EXPECT_FLOAT_EQ(fire.floatParameter, 0.5f);
  EXPECT_EQ(fire.stringParameter, "rifle");
}

TEST(AnimatorControllerJsonTest, ErrorsNameTheFieldAtFault) {
  const std::string state = R"({"name": "S", "length": 1})";
  // Owns its strings because several texts are joined from temporaries, which a plain pointer
  // would outlive.
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "controller: must be an object"},
      {R"({"states": [)" + state + "]}", "name: missing"},
      {R"({"name": "C"})", "states: missing"},
      {R"({"name": "C", "states": []})", "states: must be a non-empty array"},
      {R"({"name": "C", "states": [{"length": 1}]})", "states[0].name: missing"},
      {R"({"name": "C", "states": [)" + state + R"(, {"name": "T", "length": 0}]})",
       "states[1].length: must be a positive number"},
      {R"({"name": "C", "states": [{"name": "S", "length": 1, "loop": "yes"}]})",
       "states[0].loop: must be true or false"},
      {R"({"name": "C", "states": [)" + state + "," + state + "]}", "states[1].name: 'S' is already states[0]"},
      {R"({"name": "C", "states": [{"name": "S", "length": 1, "events": [{"normalizedTime": 1.5, "function": "F"}]}]})",
       "states[0].events[0].normalizedTime: must be a number from 0 to 1"},
      {R"({"name": "C", "states": [{"name": "S", "length": 1, "events": [{"normalizedTime": 0.5}]}]})",
       "states[0].events[0].function: missing"},
      {R"({"name": "C", "states": [{"name": "S", "length": 1, "events": [{"normalizedTime": 0.5, "function": "F", "intParameter": 1.5}]}]})",
       "states[0].events[0].intParameter: must be an integer"},
      {R"({"name": "C", "defaultState": "Run", "states": [)" + state + "]}", "defaultState: no state is named 'Run'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(c.text, error)) << c.text;
    // A substring match, so the message may carry more text around the path. Indices in paths
    // count from zero: states[1] is the second state.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
}

TEST(AnimatorControllerJsonTest, LoadingABadListRegistersNothing) {
  engine::Engine eng;  // the controller table is the engine's
  engine::ScopedLogCapture cap;
  // The first entry is valid and the second is not. Finding TestGood afterwards would mean entries
  // are registered before the whole list has been checked.
  EXPECT_FALSE(engine::AnimatorControllers::LoadJson(
      R"([{"name": "TestGood", "states": [{"name": "S", "length": 1}]}, {"name": "TestBad", "states": 3}])",
      "content/test.json"));
  EXPECT_TRUE(cap.Contains("content/test.json", engine::LogLevel::Error));
  EXPECT_TRUE(cap.Contains("[1].states: must be a non-empty array", engine::LogLevel::Error));
  EXPECT_FALSE(engine::AnimatorControllers::Find("TestGood"));

  // The same entry loads by itself, which shows that its neighbour caused the refusal; a single
  // object is accepted as well as an array.
  EXPECT_TRUE(engine::AnimatorControllers::LoadJson(R"({"name": "TestGood", "states": [{"name": "S", "length": 1}]})"));
  EXPECT_TRUE(engine::AnimatorControllers::Find("TestGood"));
}

}  // namespace
