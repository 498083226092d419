#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/resources/Templates.h"
#include "engine/storage/FileIO.h"
#include "engine/time/Routine.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

namespace {

// Shared by the test components and not tied to an engine, so it outlives them. The fixture clears
// it before a test starts.
std::vector<std::string> calls;

// Records its callbacks as "id.Callback". The three per-frame ones are written only when record is
// true, so tests of creation and destruction can run frames without extra entries.
struct Probe : engine::Component {
  std::string id;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void Inject(engine::Container&) override { calls.push_back(id + ".Inject"); }
  void Awake() override { calls.push_back(id + ".Awake"); }
  void OnEnable() override { calls.push_back(id + ".OnEnable"); }
  void Start() override { calls.push_back(id + ".Start"); }
  void FixedUpdate() override { if (record) calls.push_back(id + ".Fixed"); }
  void Update() override { if (record) calls.push_back(id + ".Update"); }
  void LateUpdate() override { if (record) calls.push_back(id + ".Late"); }
  void OnDisable() override { calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(id + ".OnDestroy"); }
  void OnApplicationFocus(bool f) override { calls.push_back(id + (f ? ".Focus" : ".Blur")); }
  bool record = false;
};

using Calls = std::vector<std::string>;

// Records its Update and switches on the components listed for it.
struct Toggled : engine::Component {
  std::string id;
  std::vector<engine::Ref<engine::Component>> switchOn;  // during its next Update
  void Update() override {
    calls.push_back(id);
    for (auto& c : switchOn)
      if (c) c->SetEnabled(true);
    switchOn.clear();
  }
};


class Lifecycle : public testing_support::EngineTest {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(Lifecycle, SceneLoadBuildsAllThenInjectsThenAwakesInCreationOrder) {
  eng->SetBuildList({{"Game", [](engine::Scene& s) {
                        auto& a = s.CreateGameObject("a");
                        a.AddComponent<Probe>("A");
                        auto& b = s.CreateGameObject("b");
                        b.CreateChild("c").AddComponent<Probe>("C");
                        b.AddComponent<Probe>("B");  // created after C
                        calls.push_back("built");
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  // Two orders show here. Inject follows the hierarchy, so B on the parent comes before C on its
  // child. Awake and OnEnable follow creation, so C comes before B. "built" stands first because
  // no callback runs until the builder has finished.
  EXPECT_EQ(calls, (Calls{"built", "A.Inject", "B.Inject", "C.Inject", "A.Awake", "A.OnEnable", "C.Awake",
                          "C.OnEnable", "B.Awake", "B.OnEnable"}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (Calls{"A.Start", "C.Start", "B.Start"}));
}

struct Offered : engine::Component, engine::ServiceProvider {
  void ProvideTo(engine::Container& c) override { c.BindIfUnbound<Offered>(*this); }
};
struct Kept : engine::Component, engine::ServiceProvider {
  void ProvideTo(engine::Container& c) override { c.BindIfUnbound<Kept>(*this); }
};
struct Needs : engine::Component {
  engine::Ref<Offered> offered;
  engine::Ref<Kept> kept;
  void Inject(engine::Container& c) override {
    offered = c.Resolve<Offered>();
    kept = c.Resolve<Kept>();
  }
};

TEST_F(Lifecycle, AComponentIsInjectedWithServicesOfLaterRootsAndOfObjectsKeptAcrossLoads) {
  auto& keep = Make("kept");
  Kept& kept = keep.AddComponent<Kept>();
  Offered& keptOffer = keep.AddComponent<Offered>();
  engine::DontDestroyOnLoad(keep);
  kept.ProvideTo(eng->persistentScene().container());
  keptOffer.ProvideTo(eng->persistentScene().container());  // the scene's own one is preferred
  engine::Ref<Needs> needs;
  eng->SetBuildList({{"Game", [&](engine::Scene& s) {
                        needs = &s.CreateGameObject("first").AddComponent<Needs>();
                        s.CreateGameObject("later").AddComponent<Offered>();
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_TRUE(needs);
  ASSERT_TRUE(needs->offered);
  EXPECT_EQ(needs->offered->gameObject().name(), "later");
  EXPECT_EQ(needs->kept.get(), &kept);
}

TEST_F(Lifecycle, FrameOrderFixedThenUpdateThenLate) {
  auto& p = Make("p").AddComponent<Probe>("P");
  p.record = true;
  // Drops the entries made while the probe was added, so the list holds just the frame.
  calls.clear();
  eng->Step(0.021);  // one fixed step
  EXPECT_EQ(calls, (Calls{"P.Start", "P.Fixed", "P.Update", "P.Late"}));
}

// Writes a record in its Update and another in its LateUpdate; both at a focus loss.
struct Saving : engine::Component {
  std::filesystem::path folder;
  int frame = 0;
  void Update() override { engine::WriteTextFileAtomic(folder / "MoneyAndGems", std::to_string(++frame)); }
  void LateUpdate() override { engine::WriteTextFileAtomic(folder / "SlotManager", std::to_string(frame)); }
  void OnApplicationFocus(bool) override {
    Update();
    LateUpdate();
  }
};

// The records of a frame (or of a focus change) are each renamed in their
// turn; their folder is flushed once, at the end, before the next frame writes.
// A system that joins or leaves during a phase of the frame is seen from the
// next phase on, in every frame after; the others keep their order.
TEST_F(Lifecycle, SystemsJoiningOrLeavingMidFrameCountFromTheNextPhase) {
  struct Watcher : engine::EngineSystem {
    std::string id;
    std::function<void()> atUpdateStart;
    explicit Watcher(std::string i) : id(std::move(i)) {}
    void OnInput() override { calls.push_back(id + ".Input"); }
    void OnUpdateStart() override {
      calls.push_back(id + ".UpdateStart");
      if (atUpdateStart) std::exchange(atUpdateStart, nullptr)();
    }
    void OnAnimate() override { calls.push_back(id + ".Animate"); }
  };
  Watcher a("a"), b("b"), c("c");
  eng->AddSystem(a);
  eng->AddSystem(c);
  a.atUpdateStart = [&] {
    eng->AddSystem(b);
    eng->RemoveSystem(c);
  };
  Frame();
  EXPECT_EQ(calls, (Calls{"a.Input", "c.Input", "a.UpdateStart", "c.UpdateStart", "a.Animate", "b.Animate"}));
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (Calls{"a.Input", "b.Input", "a.UpdateStart", "b.UpdateStart", "a.Animate", "b.Animate"}));
  a.atUpdateStart = [&] { eng->RemoveSystem(b); };
  calls.clear();
  Frame();
  EXPECT_EQ(calls, (Calls{"a.Input", "b.Input", "a.UpdateStart", "b.UpdateStart", "a.Animate"}));
  eng->RemoveSystem(a);
}

// Each phase calls the systems that have a hook of their own for it, in the
// order they joined, frame after frame (a base hook, once called, is left out).
TEST_F(Lifecycle, EachPhaseCallsTheSystemsWithAHookForIt) {
  struct InputAndEnd : engine::EngineSystem {
    void OnInput() override { calls.push_back("in.Input"); }
    void OnEndOfFrame() override { calls.push_back("in.End"); }
  };
  struct TweenOnly : engine::EngineSystem {
    void OnTween() override { calls.push_back("tw.Tween"); }
  };
  struct Every : engine::EngineSystem {
    void OnInput() override { calls.push_back("all.Input"); }
    void OnFixedStep() override { calls.push_back("all.Fixed"); }
    void OnUpdateStart() override { calls.push_back("all.UpdateStart"); }
    void OnAnimate() override { calls.push_back("all.Animate"); }
    void OnTween() override { calls.push_back("all.Tween"); }
    void OnEndOfFrame() override { calls.push_back("all.End"); }
  };
  InputAndEnd in;
  TweenOnly tw;
  Every all;
  for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{&in, &tw, &all}) eng->AddSystem(*s);
  const Calls expected{"in.Input", "all.Input", "all.Fixed", "all.UpdateStart", "all.Animate",
                       "tw.Tween", "all.Tween", "in.End", "all.End"};
  for (int frame = 0; frame < 3; ++frame) {
    calls.clear();
    eng->Step(0.02);  // one fixed step
    EXPECT_EQ(calls, expected) << "frame " << frame;
  }
  for (engine::EngineSystem* s : std::initializer_list<engine::EngineSystem*>{&in, &tw, &all}) eng->RemoveSystem(*s);
}

TEST_F(Lifecycle, TheRecordsOfAFrameShareOneFolderFlushAtItsEnd) {
  const auto folder = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(folder);
  Make("saver").AddComponent<Saving>().folder = folder;
  engine::SetWriteInterruption([](engine::WriteStage stage, const std::filesystem::path& path) {
    const char* names[] = {"begin ", "rename ", "flush"};
    calls.push_back(names[static_cast<int>(stage)] +
                    (stage == engine::WriteStage::FolderFlush ? "" : path.filename().string()));
    return false;
  });
  Frame();
  Frame();
  eng->SetApplicationFocus(false);
  engine::SetWriteInterruption(nullptr);
  const Calls frame = {"begin MoneyAndGems", "rename MoneyAndGems", "begin SlotManager", "rename SlotManager", "flush"};
  Calls all;
  for (int i = 0; i < 3; ++i) all.insert(all.end(), frame.begin(), frame.end());
  EXPECT_EQ(calls, all);
  EXPECT_EQ(testing_support::ReadRaw(folder / "SlotManager"), "3");
  std::filesystem::remove_all(folder);
}

TEST_F(Lifecycle, RunTimeTemplateIsInjectedBeforeItsCreationStepsWhichRunAtOnce) {
  engine::Templates::Register("unit", [] {
    auto root = std::make_unique<engine::GameObject>("unit");
    root->AddComponent<Probe>("U");
    root->CreateChild("gun").AddComponent<Probe>("G");
    root->AddComponent<Probe>("V");  // made after G
    return root;
  });
  auto& parent = Make("parent");
  engine::Container c;
  auto* made = c.InstantiateTemplate("unit", &parent.transform(), {1, 2, 3});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(calls, (Calls{"U.Inject", "V.Inject", "G.Inject", "U.Awake", "U.OnEnable", "G.Awake", "G.OnEnable",
                          "V.Awake", "V.OnEnable"}));
  EXPECT_EQ(made->transform().position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(made->transform().parent(), &parent.transform());
  EXPECT_EQ(c.InstantiateTemplate("missing", nullptr), nullptr);
  EXPECT_TRUE(log.Contains("missing", engine::LogLevel::Error));
}

TEST_F(Lifecycle, SetActiveOnASubtreeAndAwakeDeferredForInactiveObjects) {
  auto& root = Make("root");
  auto& child = root.CreateChild("child");
  // The object must be inactive before the probe is added; otherwise Awake would run right away.
  child.SetActive(false);
  child.AddComponent<Probe>("C");
  EXPECT_TRUE(calls.empty());  // no Awake while inactive
  child.SetActive(true);
  root.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  root.SetActive(true);
  // Awake runs once, at the first activation. Switching the parent off and on gives the child just
  // OnDisable and OnEnable, and its own active flag stays true throughout.
  EXPECT_EQ(calls, (Calls{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}));
}

// Switches another object on from its own OnEnable, and off from its OnDisable.
struct Switcher : Probe {
  using Probe::Probe;
  engine::GameObject* other = nullptr;
  void OnEnable() override {
    Probe::OnEnable();
    other->SetActive(true);
  }
  void OnDisable() override {
    Probe::OnDisable();
    other->SetActive(false);
  }
};

// A subtree switched on or off, or destroyed, from a callback of another
// subtree's pass: both passes reach every one of their components, in order.
TEST_F(Lifecycle, APassStartedFromACallbackOfAnotherLeavesItWhole) {
  auto& outer = Make("outer");
  auto& inner = Make("inner");
  inner.SetActive(false);
  outer.SetActive(false);
  outer.AddComponent<Switcher>("S").other = &inner;
  outer.AddComponent<Probe>("A1");
  outer.CreateChild("child").AddComponent<Probe>("A2");
  inner.AddComponent<Probe>("B1");
  inner.CreateChild("child").AddComponent<Probe>("B2");
  calls.clear();
  outer.SetActive(true);
  EXPECT_EQ(calls, (Calls{"S.Awake", "S.OnEnable", "B1.Awake", "B1.OnEnable", "B2.Awake", "B2.OnEnable", "A1.Awake",
                          "A1.OnEnable", "A2.Awake", "A2.OnEnable"}));
  Frame();  // their Start calls
  calls.clear();
  engine::Destroy(outer);
  Frame();
  EXPECT_EQ(calls, (Calls{"S.OnDisable", "B1.OnDisable", "B2.OnDisable", "A1.OnDisable", "A2.OnDisable",
                          "S.OnDestroy", "A1.OnDestroy", "A2.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
  auto& g = Make("g");
  auto& p = g.AddComponent<Probe>("P");
  engine::Ref<Probe> ref(&p);
  engine::Ref<engine::GameObject> objRef(&g);
  // Lets Start run first, so that after the clear only the callbacks of destruction can appear.
  Frame();
  calls.clear();
  engine::Destroy(g);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  EXPECT_EQ(calls, (Calls{"P.OnDisable", "P.OnDestroy"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndStartWaitsForItsFirstEnable) {
  auto& p = Make("p").AddComponent<Probe>("P");
  p.record = true;
  p.SetEnabled(false);
  // Also drops the OnDisable that switching the probe off has just recorded.
  calls.clear();
  Frame();
  EXPECT_TRUE(calls.empty());
  p.SetEnabled(true);
  // The step is too short for a fixed step to come due, which is why the expected list has no
  // P.Fixed.
  eng->Step(0.001);
  EXPECT_EQ(calls, (Calls{"P.OnEnable", "P.Start", "P.Update", "P.Late"}));
}

TEST_F(Lifecycle, ApplicationFocusReachesLiveComponents) {
  Make("a").AddComponent<Probe>("A");
  auto& off = Make("b");
  off.AddComponent<Probe>("B");
  off.SetActive(false);
  calls.clear();
  eng->SetApplicationFocus(false);
  EXPECT_EQ(calls, (Calls{"A.Blur"}));
}

TEST_F(Lifecycle, LookUpsByTypeAndInterfaceInHierarchyOrder) {
  struct Marker {
    virtual ~Marker() = default;
  };
  // Marker is not a component, so a look-up by it has to find the component through its other base
  // and return a pointer to that part.
  struct Tagged : engine::Component, Marker {};
  auto& root = Make("root");
  auto& a = root.CreateChild("a");
  auto& b = root.CreateChild("b");
  auto& t1 = a.AddComponent<Tagged>();
  auto& t2 = b.AddComponent<Tagged>();
  auto& deep = b.CreateChild("deep");
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), static_cast<Marker*>(&t1));
  a.SetActive(false);
  // Look-ups skip inactive objects unless told otherwise; passing true brings t1 back, in
  // hierarchy order.
  EXPECT_EQ(root.GetComponentInChildren<Tagged>(), &t2);
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>().size(), 1u);
  EXPECT_EQ(root.GetComponentsInChildren<Tagged>(true), (std::vector<Tagged*>{&t1, &t2}));
  // The object "deep" has no Tagged of its own, so the search climbs to its parent b.
  EXPECT_EQ(deep.GetComponentInParent<Tagged>(), &t2);
  EXPECT_EQ(engine::FindFirstObjectOfType<Tagged>(), &t2);
  // A Ref can hold an interface pointer as well, and it too must read null once the component
  // behind it is destroyed.
  engine::Ref<Marker> iface(static_cast<Marker*>(&t2));
  engine::Destroy(b);
  Frame();
  EXPECT_FALSE(iface);
}

// Interface parts at different distances in different types: each type's
// look-up must find its own part, the first time and every time after.
TEST_F(Lifecycle, LookUpsByInterfaceFindEachTypesOwnPart) {
  // Used as a virtual base, so its distance from the start of the component depends on the
  // concrete type. The padding in Far and FarFace makes these distances differ.
  struct Face {
    virtual ~Face() = default;
    int mark = 0;
  };
  struct Near : engine::Component, virtual Face {};
  struct Far : engine::Component {
    double padding[5] = {};
  };
  struct FarFace : Far, virtual Face {
    char more[24] = {};
  };
  struct Plain : engine::Component {};
  auto& a = Make("a").AddComponent<Near>();
  auto& b = Make("b").AddComponent<FarFace>();
  auto& c = Make("c").AddComponent<Plain>();
  a.mark = 1;
  b.mark = 2;
  const struct {
    engine::Component* component;
    // Repeats all three types in mixed order, including the one without a Face. An answer
    // remembered for one type, or a remembered "none", would give a wrong pointer if it were used
    // for another.
    Face* face;
  } cases[] = {{&a, &a}, {&b, &b}, {&c, nullptr}, {&b, &b}, {&a, &a}, {&c, nullptr}};
  for (const auto& k : cases) {
    EXPECT_EQ(k.component->GetComponent<Face>(), k.face) << k.component->gameObject().name();
    EXPECT_EQ(k.component->GetComponent<Far>(), dynamic_cast<Far*>(k.component));
  }
  EXPECT_EQ(b.GetComponent<Face>()->mark, 2);
}

namespace kinds {
struct Face {
  virtual ~Face() = default;
  int mark = 0;
};
template <int N>
struct Padding {
  char bytes[1 + 8 * (N % 5)] = {};
};
// Many types, every other one with the interface, at one of several distances.
template <int N>
struct Kind : engine::Component, Padding<N>, std::conditional_t<N % 2 == 0, Face, std::monostate> {};
template <int... N>
std::vector<engine::Component*> MakeKinds(engine::GameObject& g, std::integer_sequence<int, N...>) {
  return {&g.AddComponent<Kind<N>>()...};
}
}  // namespace kinds

// More types than the look-up tables start with: each one still finds its own
// part once the tables have grown, and a type without it finds none.
TEST_F(Lifecycle, LookUpsByInterfaceStayRightForManyTypes) {
  auto made = kinds::MakeKinds(Make("many"), std::make_integer_sequence<int, 150>());
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t n = 0; n < made.size(); ++n) {
      engine::Component* c = made[n];
      EXPECT_EQ(engine::detail::ComponentCast<kinds::Face>(c), dynamic_cast<kinds::Face*>(c)) << n;
      EXPECT_EQ(engine::detail::ComponentCast<engine::Component>(c), c) << n;
      EXPECT_EQ(engine::detail::ComponentCast<engine::Transform>(c), nullptr) << n;
    }
}

// Types whose records land on one place of the look-up table each keep their
// own answer, before and after the table grows.
TEST(ComponentCastTable, TypesSharingAPlaceKeepTheirOwnAnswers) {
  // Stand-ins for type records: the table only compares their addresses.
  auto record = [](std::uintptr_t n) { return reinterpret_cast<const std::type_info*>(n * 16); };
  std::vector<const std::type_info*> same;
  engine::detail::CastTable probe;
  const auto* home = &probe.Find(record(1));
  for (std::uintptr_t n = 1; same.size() < 40; ++n)
    if (&probe.Find(record(n)) == home) same.push_back(record(n));
  engine::detail::CastTable table;
  for (std::size_t k = 0; k < same.size(); ++k) {
    table.Add(same[k], static_cast<std::ptrdiff_t>(k));
    for (std::size_t j = 0; j <= k; ++j) {
      const auto& e = table.Find(same[j]);
      EXPECT_EQ(e.type, same[j]) << j << " of " << k + 1;
      EXPECT_EQ(e.offset, static_cast<std::ptrdiff_t>(j)) << j << " of " << k + 1;
    }
  }
}

// Components whose FixedUpdate, Update or LateUpdate is the base one stop
// being called; the others keep their creation order, also after the lists
// are packed and when one of them goes.
TEST_F(Lifecycle, EachFrameCallbackReachesItsOwnersInCreationOrder) {
  struct OnlyUpdate : engine::Component {
    std::string id;
    void Update() override { calls.push_back(id + ".Update"); }
  };
  struct OnlyLate : engine::Component {
    void LateUpdate() override { calls.push_back("L.Late"); }
  };
  struct OnlyFixed : engine::Component {
    void FixedUpdate() override { calls.push_back("F.Fixed"); }
  };
  struct Quiet : engine::Component {};
  // The id is set after the component has been added, which is early enough because only Update
  // reads it.
  auto add = [this](const std::string& id) -> OnlyUpdate& {
    auto& u = Make("u").AddComponent<OnlyUpdate>();
    u.id = id;
    return u;
  };
  add("U1");
  for (int i = 0; i < 70; ++i) Make("quiet").AddComponent<Quiet>();  // enough for the lists to be packed
  OnlyUpdate& second = add("U2");
  Calls updates;
  for (int i = 0; i < 200; ++i) updates.push_back(add("N" + std::to_string(i)).id + ".Update");
  Make("l").AddComponent<OnlyLate>();
  Make("f").AddComponent<OnlyFixed>();
  // Captures "updates" by reference, so the entry for U3 added near the end shows up in the last
  // comparison without a new lambda.
  auto expected = [&updates](std::initializer_list<std::string> firsts) {
    Calls all{"F.Fixed"};
    all.insert(all.end(), firsts);
    all.insert(all.end(), updates.begin(), updates.end());
    all.push_back("L.Late");
    return all;
  };
  // Several frames are run because the first call of a base callback is what tells the engine to
  // stop calling it; the order must hold before and after that.
  for (int frame = 0; frame < 4; ++frame) {
    calls.clear();
    eng->Step(0.02);
    EXPECT_EQ(calls, expected({"U1.Update", "U2.Update"})) << "frame " << frame;
  }
  add("U3");
  // Removes a component from the middle of the order. The last comparison expects the others to
  // close the gap, with U3 behind the 200 N entries because it was created last.
  engine::Destroy(second.gameObject());
  eng->Step(0.02);  // U3 starts; U2 goes at the frame's end
  calls.clear();
  eng->Step(0.02);
  updates.push_back("U3.Update");
  EXPECT_EQ(calls, expected({"U1.Update"}));
}

// A component of a type met before gets the callbacks its type has and no
// others, whichever callbacks the types made before it lacked.
TEST_F(Lifecycle, ComponentsOfATypeMetBeforeGetTheCallbacksOfTheirType) {
  struct Updates : engine::Component {
    void Update() override { calls.push_back(name() + ".Update"); }
  };
  struct AlsoLate : Updates {
    void LateUpdate() override { calls.push_back(name() + ".Late"); }
  };
  struct FixedOnly : engine::Component {
    void FixedUpdate() override { calls.push_back(name() + ".Fixed"); }
  };
  struct Quiet : engine::Component {};
  auto makeAll = [this](const std::string& suffix) {
    Make(("u" + suffix).c_str()).AddComponent<Updates>();
    Make(("q" + suffix).c_str()).AddComponent<Quiet>();
    Make(("a" + suffix).c_str()).AddComponent<AlsoLate>();
    Make(("f" + suffix).c_str()).AddComponent<FixedOnly>();
  };
  makeAll("1");
  eng->Step(0.02);
  eng->Step(0.02);  // every callback of the first ones has been met
  makeAll("2");
  eng->Step(0.02);  // the second ones start
  calls.clear();
  eng->Step(0.02);
  EXPECT_EQ(calls, (Calls{"f1.Fixed", "f2.Fixed", "u1.Update", "a1.Update", "u2.Update", "a2.Update", "a1.Late",
                          "a2.Late"}));
}

// The call lists hold the live components only: one that goes away and comes
// back takes its place in creation order again, and one switched on during a
// pass is called in that pass when it comes later in creation order, at the
// next frame when it came earlier, as if every component were walked.
TEST_F(Lifecycle, ComponentsSwitchedOffAndOnKeepTheirPlaceInTheFrame) {
  std::vector<Toggled*> u;
  for (int i = 0; i < 6; ++i) {
    auto& t = Make("t").AddComponent<Toggled>();
    t.id = "U" + std::to_string(i);
    u.push_back(&t);
  }
  // Many that come and go between them, so places are emptied, used again and packed.
  std::vector<engine::GameObject*> crowd;
  for (int i = 0; i < 150; ++i) {
    auto& g = Make("crowd");
    g.AddComponent<Toggled>().id = "C";
    crowd.push_back(&g);
  }
  auto updates = [] {
    Calls mine;
    for (const auto& c : calls)
      if (c != "C") mine.push_back(c);
    return mine;
  };
  auto frame = [&] {
    calls.clear();
    eng->Step(0.02);
    return updates();
  };
  EXPECT_EQ(frame(), (Calls{"U0", "U1", "U2", "U3", "U4", "U5"}));

  struct Case {
    const char* what;
    std::vector<int> off;               // switched off before the frame
    std::vector<int> on;                // switched on again before the frame
    int during = -1;                    // whose Update switches `onDuring` on
    std::vector<int> onDuring;
    std::size_t crowdOff = 0;           // the first so many of the crowd deactivated before the frame
    Calls expected;
  };
  const Case cases[] = {
      {"two switched off", {1, 4}, {}, -1, {}, 0, {"U0", "U2", "U3", "U5"}},
      {"back in reverse order", {}, {4, 1}, -1, {}, 0, {"U0", "U1", "U2", "U3", "U4", "U5"}},
      {"off again with the crowd gone", {0, 2, 5}, {}, -1, {}, 80,
       {"U1", "U3", "U4"}},
      {"a later one switched on in the pass runs in it, an earlier one waits", {}, {}, 3, {5, 0, 2}, 0,
       {"U1", "U3", "U4", "U5"}},
      {"the earlier ones follow at the next frame", {}, {}, -1, {}, 0, {"U0", "U1", "U2", "U3", "U4", "U5"}},
  };
  for (const Case& c : cases) {
    for (int i : c.off) u[static_cast<std::size_t>(i)]->SetEnabled(false);
    for (int i : c.on) u[static_cast<std::size_t>(i)]->SetEnabled(true);
    for (std::size_t i = 0; i < c.crowdOff; ++i) crowd[i]->SetActive(false);
    if (c.during >= 0)
      for (int i : c.onDuring) u[static_cast<std::size_t>(c.during)]->switchOn.emplace_back(u[static_cast<std::size_t>(i)]);
    EXPECT_EQ(frame(), c.expected) << c.what;
  }
  // The crowd back on: every one of them is called again, in its place.
  for (auto* g : crowd) g->SetActive(true);
  calls.clear();
  eng->Step(0.02);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("C")), 150);
  EXPECT_EQ(calls.front(), "U0");
  EXPECT_EQ(calls[6], "C") << "the crowd comes after the six, as it was made";
}

// Many switched on at once, in any order, between frames or during a pass,
// are called in creation order, as if one at a time.
TEST_F(Lifecycle, ABatchSwitchedOnKeepsCreationOrder) {
  auto add = [this](const std::string& id) -> Toggled& {
    auto& n = Make(id.c_str()).AddComponent<Toggled>();
    n.id = id;
    return n;
  };
  constexpr int N = 100;
  add("F");
  std::vector<Toggled*> before, after;  // made before and after M
  for (int i = 0; i < N; ++i) before.push_back(&add("B" + std::to_string(i)));
  Toggled& middle = add("M");
  for (int i = 0; i < N; ++i) after.push_back(&add("C" + std::to_string(i)));
  add("L");
  auto frame = [this] {
    calls.clear();
    Frame();
    return calls;
  };
  auto ids = [](const char* prefix, int skip = -1) {
    Calls out;
    for (int i = 0; i < N; ++i)
      if (i != skip) out.push_back(prefix + std::to_string(i));
    return out;
  };
  auto join = [](std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  frame();
  // All off: their places go when the lists are packed at the frame's end.
  for (auto* n : before) n->SetEnabled(false);
  for (auto* n : after) n->SetEnabled(false);
  EXPECT_EQ(frame(), (Calls{"F", "M", "L"}));

  // Back on between frames, last first, one of them off again before the frame.
  for (auto it = before.rbegin(); it != before.rend(); ++it) (*it)->SetEnabled(true);
  before[7]->SetEnabled(false);
  EXPECT_EQ(frame(), join({{"F"}, ids("B", 7), {"M", "L"}}));

  // M switches on the later ones (shuffled) and an earlier one during its
  // Update: the later ones are called in that pass, the earlier one next frame.
  for (int i = 0; i < N; ++i) middle.switchOn.emplace_back(after[static_cast<std::size_t>((i * 37) % N)]);
  middle.switchOn.emplace_back(before[7]);
  EXPECT_EQ(frame(), join({{"F"}, ids("B", 7), {"M"}, ids("C"), {"L"}}));
  EXPECT_EQ(frame(), join({{"F"}, ids("B"), {"M"}, ids("C"), {"L"}}));

  // One switched off and one destroyed after a batch joined.
  for (auto* n : after) n->SetEnabled(false);
  frame();
  for (auto* n : after) n->SetEnabled(true);
  after[3]->gameObject().SetActive(false);
  engine::Destroy(after[5]->gameObject());
  Calls expected = join({{"F"}, ids("B"), {"M"}, ids("C", 3), {"L"}});
  EXPECT_EQ(frame(), expected);
  expected.erase(std::find(expected.begin(), expected.end(), "C5"));
  EXPECT_EQ(frame(), expected);
}

TEST_F(Lifecycle, SetParentKeepsTheWorldPose) {
  auto& parent = Make("parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(engine::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = Make("child");
  // The child lies 5 along world +z from the parent. In the parent's turned axes that is -5 on x,
  // and the parent's scale of 2 halves it to -2.5.
  child.transform().SetPosition({10, 0, 5});
  child.transform().SetParent(&parent.transform());
  auto p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  auto local = child.transform().localPosition();
  EXPECT_NEAR(local.x, -2.5f, 1e-4);  // +z of the world is -x of a parent turned 90 degrees
  // The world scale stays 1 although the parent's is 2, so the local scale has to be adjusted as
  // well.
  EXPECT_NEAR(child.transform().lossyScale().x, 1, 1e-4);
  // Passing false keeps the local values instead of the world pose, so without a parent the local
  // x of -2.5 becomes the world x.
  child.transform().SetParent(nullptr, false);
  EXPECT_NEAR(child.transform().position().x, -2.5f, 1e-4);
}

TEST_F(Lifecycle, SettingAWorldPositionUnderAZeroScaleParentKeepsTheLocalOne) {
  auto& parent = Make("parent");
  parent.transform().SetLocalScale({0, 0, 0});
  auto& child = parent.CreateChild("child");
  child.transform().SetLocalPosition({1, 2, 3});
  // With a scale of zero every local position lands on the same world point, so no local position
  // can be worked out from a world one. The call must leave the old value instead of storing
  // infinities or NaN.
  child.transform().SetPosition({5, 5, 5});
  EXPECT_EQ(child.transform().localPosition(), engine::Vector3(1, 2, 3));
}

}  // namespace

namespace {

// Throws from the callback it is told to.
struct Thrower : engine::Component {
  std::string where;
  explicit Thrower(std::string w) : where(std::move(w)) {}
  void Fail(const char* callback) {
    if (where == callback) throw std::runtime_error("boom");
  }
  void Start() override {
    Fail("Start");
    if (where == "Routine") StartRoutine(Body());
  }
  engine::Routine Body() {
    // Waits a frame first, so the exception is thrown when the engine resumes the routine and not
    // inside the Start that launched it.
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  }
  void FixedUpdate() override { Fail("FixedUpdate"); }
  void Update() override { Fail("Update"); }
  void LateUpdate() override { Fail("LateUpdate"); }
};

}  // namespace

TEST_F(Lifecycle, AThrowingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
  for (const char* callback : {"Start", "FixedUpdate", "Update", "LateUpdate", "Routine"}) {
    SCOPED_TRACE(callback);
    // Starts each callback on a fresh engine, so the throwing object of the previous round is
    // gone.
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    Make("bad").AddComponent<Thrower>(callback);
    // Made after "bad", so in a pass that goes by creation order its callbacks come after the one
    // that throws. Its complete sequence shows that the exception did not cut the pass short.
    auto& p = Make("p").AddComponent<Probe>("P");
    p.record = true;
    calls.clear();
    eng->Step(0.021);
    // The second step is needed for the routine, which throws only after waiting a frame. It also
    // shows that frames keep running after a failure.
    eng->Step(0.021);
    EXPECT_EQ(calls, (Calls{"P.Start", "P.Fixed", "P.Update", "P.Late", "P.Fixed", "P.Update", "P.Late"}));
    EXPECT_TRUE(log.Contains(std::string(callback) + " of 'bad' failed: boom", engine::LogLevel::Error));
  }
}
