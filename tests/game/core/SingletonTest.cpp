#include <gtest/gtest.h>

#include "game/core/Singleton.h"
#include "support/EngineFixture.h"

namespace {

struct Service : game::Singleton<Service> {
  int generation = 0;
};

// Kept across loads from its creation step on.
struct Kept : game::Singleton<Kept> {
  // The override replaces the base step, so it calls that step itself before marking the object to
  // survive scene loads.
  void Awake() override {
    Singleton<Kept>::Awake();
    engine::DontDestroyOnLoad(gameObject());
  }
};

// Asks for the service from its own creation step.
struct Asker : engine::Component {
  // Stays null when the lookup finds nothing, which the hidden manager case relies on.
  Service* seen = nullptr;
  void Awake() override { seen = Service::Instance(); }
};

// An interface a lower area declares and a manager implements.
struct Face {
  virtual int Answer() const = 0;

 protected:
  ~Face() = default;
};

struct Faced : game::Singleton<Faced, Face>, Face {
  int answer = 0;
  int Answer() const override { return answer; }
};

// Asks for the interface when it is injected, before any creation step.
struct FaceAsker : engine::Component {
  engine::Ref<Face> face;
  void Inject(engine::Container& c) override { face = c.Resolve<Face>(); }
};

class SingletonInstance : public testing_support::EngineTest {};

TEST_F(SingletonInstance, AManagerIsAlsoBoundAsItsInterfacesWhereverItIsBoundItself) {
  FaceAsker* asker = nullptr;
  FaceAsker* askerOfHidden = nullptr;
  eng->SetBuildList({{"Game", [&](engine::Scene& s) {
                        asker = &s.CreateGameObject("asker").AddComponent<FaceAsker>();
                        s.CreateGameObject("svc").AddComponent<Faced>().answer = 4;
                      }},
                     {"Hidden", [&](engine::Scene& s) {
                        askerOfHidden = &s.CreateGameObject("asker").AddComponent<FaceAsker>();
                        auto& hidden = s.CreateGameObject("svc");
                        hidden.AddComponent<Faced>();
                        hidden.SetActive(false);
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_TRUE(asker->face) << "found before the manager's creation step";
  EXPECT_EQ(asker->face->Answer(), 4);
  ASSERT_TRUE(eng->LoadScene(1));
  EXPECT_FALSE(askerOfHidden->face) << "an inactive manager is not offered";

  // One made by hand at run time binds itself at its creation step, as itself and as the interface.
  auto& late = Make("late").AddComponent<Faced>();
  late.answer = 9;
  auto& lateAsker = Make("lateAsker").AddComponent<FaceAsker>();
  eng->activeScene().container().Inject(lateAsker.gameObject());
  ASSERT_TRUE(lateAsker.face);
  EXPECT_EQ(lateAsker.face->Answer(), 9);
  EXPECT_EQ(Faced::Instance(), &late);
}

TEST_F(SingletonInstance, BindsItselfAndTheReloadedSceneBindsItsOwn) {
  // Counts scene builds: the first load creates generation 1 and the reload generation 2, so a
  // stale instance would show as 1.
  int generation = 0;
  eng->SetBuildList({{"Game", [&](engine::Scene& s) {
                        s.CreateGameObject("svc").AddComponent<Service>().generation = ++generation;
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::Instance()->generation, 1);
  ASSERT_TRUE(eng->LoadScene(0));
  EXPECT_EQ(Service::Instance()->generation, 2);
  engine::Destroy(Service::Instance()->gameObject());
  // The instance is checked after a frame has run, which gives the destruction time to complete.
  Frame();
  EXPECT_EQ(Service::Instance(), nullptr);
}

TEST_F(SingletonInstance, FindsAnObjectWhoseCreationStepHasNotRunYet) {
  eng->SetBuildList({{"Game", [](engine::Scene& s) {
                        // Asks for the instance while the scene is still being built:
                        // the old scene's object is gone, the new one not yet awake.
                        s.CreateGameObject("svc").AddComponent<Service>().generation = 7;
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  auto& inactive = Make("later");
  inactive.SetActive(false);
  auto& late = inactive.AddComponent<Service>();  // no creation step while inactive
  late.generation = 9;
  // Removes the scene's own service, leaving the late one as the only candidate.
  engine::Destroy(Service::Instance()->gameObject());
  Frame();
  inactive.SetActive(true);  // now active, but ask before anything else
  EXPECT_EQ(Service::Instance(), &late);
}

TEST_F(SingletonInstance, AnActiveManagerIsFoundBeforeItsCreationStepAnInactiveOneNot) {
  Asker* asker = nullptr;
  Asker* askerOfHidden = nullptr;
  eng->SetBuildList({{"Game", [&](engine::Scene& s) {
                        // The asker is created ahead of the service, so its creation step looks
                        // for an object that has not had its own yet.
                        asker = &s.CreateGameObject("asker").AddComponent<Asker>();
                        s.CreateGameObject("svc").AddComponent<Service>().generation = 3;
                      }},
                     {"Hidden", [&](engine::Scene& s) {
                        askerOfHidden = &s.CreateGameObject("asker").AddComponent<Asker>();
                        auto& hidden = s.CreateGameObject("svc");
                        hidden.AddComponent<Service>();
                        // Switched off while the scene is still being built, so the asker's lookup
                        // must already pass over it.
                        hidden.SetActive(false);
                      }}});
  ASSERT_TRUE(eng->LoadScene(0));
  ASSERT_NE(asker->seen, nullptr);
  EXPECT_EQ(asker->seen->generation, 3);
  ASSERT_TRUE(eng->LoadScene(1));
  EXPECT_EQ(askerOfHidden->seen, nullptr);
  EXPECT_EQ(Service::Instance(), nullptr);
}

TEST_F(SingletonInstance, AManagerKeptAcrossLoadsIsFoundAfterThemAndNothingOutlivesTheEngine) {
  eng->SetBuildList({{"Loader", [](engine::Scene& s) { s.CreateGameObject("kept").AddComponent<Kept>(); }},
                     {"Game", [](engine::Scene& s) { s.CreateGameObject("svc").AddComponent<Service>(); }}});
  ASSERT_TRUE(eng->LoadScene(0));
  Kept* kept = Kept::Instance();
  ASSERT_NE(kept, nullptr);
  ASSERT_TRUE(eng->LoadScene(1));
  // The same pointer is expected, so the kept object itself survived and was not rebuilt by the
  // second scene.
  EXPECT_EQ(Kept::Instance(), kept);
  EXPECT_NE(Service::Instance(), nullptr);

  // Instance() must answer null both with no engine at all and with a new one, because a pointer
  // left from the old engine would dangle.
  eng.reset();
  EXPECT_EQ(Kept::Instance(), nullptr);
  eng = std::make_unique<engine::Engine>();
  EXPECT_EQ(Kept::Instance(), nullptr);
  EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace
