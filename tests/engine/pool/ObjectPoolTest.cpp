/*
 * Takes copies of a template from named pools, releases them and checks the free and total counts,
 * the callbacks a copy received, and the log, since refusals are reported there. A pool must be
 * created before anything is taken from it; a taken copy counts in the total but not among the
 * free ones until it is released, which switches it off. Raw pointers and references stay usable
 * after a release because the pool keeps the object, whereas Ref handles from that use turn empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/resources/Templates.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::ObjectPool;
using engine::Quaternion;
using engine::Vector3;

// Counts its own callbacks, so a test can see what a pooled copy went through.
class Shell : public engine::Component {
 public:
  int injects = 0, awakes = 0, enables = 0, disables = 0;
  void Inject(engine::Container&) override { ++injects; }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

// The usual way back into a pool: release when switched off.
class ReleaseOnDisable : public engine::Component {
 public:
  // Runs inside the Release that switches the object off too, so the pool gets a second call for a
  // copy it is already taking back.
  void OnDisable() override { ObjectPool::Release(*this); }
};

class ObjectPoolTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The child lets tests release a copy from below its root; Crate has no Shell component, which
    // the refusal test relies on.
    engine::Templates::Register("Shell", [] {
      auto root = std::make_unique<GameObject>("Shell");
      root->AddComponent<Shell>();
      root->CreateChild("tracer");
      return root;
    });
    engine::Templates::Register("Crate", [] { return std::make_unique<GameObject>("Crate"); });
  }

  bool NoErrorsOrWarnings() const {
    for (auto& line : log.lines())
      if (line.level != engine::LogLevel::Info) return false;
    return true;
  }
};

TEST_F(ObjectPoolTest, TakePlacesAndActivatesAPrewarmedCopyAndReleaseReturnsIt) {
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 2));
  EXPECT_EQ(ObjectPool::CountAll("shells"), 2);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 2);

  Quaternion turn = engine::Euler(0, 90, 0);
  Shell* shell = ObjectPool::Take<Shell>("shells", {1, 2, 3}, turn);
  ASSERT_NE(shell, nullptr);
  GameObject& go = shell->gameObject();
  EXPECT_TRUE(go.activeInHierarchy());
  EXPECT_EQ(go.transform().position(), Vector3(1, 2, 3));
  EXPECT_LT(engine::Angle(go.transform().rotation(), turn), 0.01f);
  // Injected once when built; created switched off, so it wakes only when taken.
  EXPECT_EQ(shell->injects, 1);
  EXPECT_EQ(shell->awakes, 1);
  EXPECT_EQ(shell->enables, 1);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 1);
  EXPECT_TRUE(ObjectPool::IsPooled(go));

  ObjectPool::Release(*shell);
  EXPECT_FALSE(go.activeSelf());
  EXPECT_EQ(shell->disables, 1);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 2);

  // The copy just released is the one handed out next, woken only once.
  Shell* again = ObjectPool::Take<Shell>("shells", {0, 0, 0}, engine::QuaternionIdentity());
  // Two copies are free here, so getting the same pointer shows the last one in is the first one
  // out.
  EXPECT_EQ(again, shell);
  EXPECT_EQ(again->awakes, 1);
  EXPECT_EQ(again->enables, 2);
  EXPECT_TRUE(NoErrorsOrWarnings());
}

TEST_F(ObjectPoolTest, AReleasedCopyIsANewObjectToHandlesKeptFromItsLastUse) {
  // With one copy in the pool, the next take has to reuse it, so old handles are tested against
  // the very same object.
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 1));
  Shell* shell = ObjectPool::Take<Shell>("shells", {0, 0, 0});
  ASSERT_NE(shell, nullptr);
  GameObject& go = shell->gameObject();
  engine::Ref<GameObject> lastUse(go);
  const auto lastId = go.GetInstanceID();
  ObjectPool::Release(*shell);
  EXPECT_EQ(lastUse.get(), nullptr);
  EXPECT_NE(go.GetInstanceID(), lastId);

  // Still the pool's own copy: handed out again, found from a child, released.
  ASSERT_EQ(ObjectPool::Take<Shell>("shells", {0, 0, 0}), shell);
  // Taking the copy again must not revive a handle from its earlier use.
  EXPECT_EQ(lastUse.get(), nullptr);
  engine::Ref<GameObject> nextUse(go);
  EXPECT_TRUE(ObjectPool::IsPooled(go));
  ObjectPool::Release(*go.transform().Find("tracer"));
  EXPECT_FALSE(go.activeSelf());
  EXPECT_EQ(nextUse.get(), nullptr);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 1);
  EXPECT_EQ(ObjectPool::CountAll("shells"), 1);
  EXPECT_TRUE(NoErrorsOrWarnings());
}

TEST_F(ObjectPoolTest, GrowsBeyondThePrewarmCountWhenEveryCopyIsOut) {
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 1));
  std::set<Shell*> taken;
  // The set merges a copy handed out twice and the line after removes a failed take, so a size of
  // 3 means three distinct copies.
  for (int i = 0; i < 3; ++i) taken.insert(ObjectPool::Take<Shell>("shells", {0, 0, float(i)}, {}));
  taken.erase(nullptr);
  EXPECT_EQ(taken.size(), 3u);
  EXPECT_EQ(ObjectPool::CountAll("shells"), 3);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 0);
  for (Shell* s : taken) ObjectPool::Release(*s);
  EXPECT_EQ(ObjectPool::CountFree("shells"), 3);

  // Declaring the pool again tops it up rather than duplicating it.
  EXPECT_TRUE(ObjectPool::CreatePool("shells", "Shell", 5));
  // Three copies exist, so asking for five builds two; adding five would give eight.
  EXPECT_EQ(ObjectPool::CountAll("shells"), 5);
}

TEST_F(ObjectPoolTest, RefusesUnknownPoolsTemplatesAndComponents) {
  EXPECT_EQ(ObjectPool::Take<Shell>("nope", {}, {}), nullptr);
  EXPECT_TRUE(log.Contains("No pool named 'nope'", engine::LogLevel::Error));

  EXPECT_FALSE(ObjectPool::CreatePool("ghosts", "Ghost", 1));
  EXPECT_TRUE(log.Contains("no template named 'Ghost'", engine::LogLevel::Error));
  EXPECT_FALSE(ObjectPool::HasPool("ghosts"));

  ASSERT_TRUE(ObjectPool::CreatePool("crates", "Crate", 1));
  // The name is already bound to Crate; the refusal leaves that pool as it was, so the next take
  // finds a copy without a Shell.
  EXPECT_FALSE(ObjectPool::CreatePool("crates", "Shell", 1));
  EXPECT_EQ(ObjectPool::Take<Shell>("crates", {}, {}), nullptr);
  EXPECT_TRUE(log.Contains("holds no", engine::LogLevel::Error));
  EXPECT_EQ(ObjectPool::CountFree("crates"), 1);  // the copy stays in the pool
  // TakeObject asks for no component, so the copy just refused can be handed out.
  EXPECT_NE(ObjectPool::TakeObject("crates", {}, {}), nullptr);
}

TEST_F(ObjectPoolTest, DoubleReleaseWarnsOnceAndStrangersAreRefused) {
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 0));
  Shell* a = ObjectPool::Take<Shell>("shells", {}, {});
  ASSERT_NE(a, nullptr);
  // Added while the copy is active, so the release below triggers its OnDisable and a nested
  // release, which has to pass silently.
  a->gameObject().AddComponent<ReleaseOnDisable>();  // no warning from its own OnDisable
  ObjectPool::Release(*a);
  EXPECT_TRUE(NoErrorsOrWarnings());
  ObjectPool::Release(*a);
  int warnings = 0;
  for (auto& line : log.lines()) warnings += line.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("already released", engine::LogLevel::Warning));

  // Still one free copy, not two: two takes give two different copies.
  Shell* first = ObjectPool::Take<Shell>("shells", {}, {});
  Shell* second = ObjectPool::Take<Shell>("shells", {}, {});
  EXPECT_NE(first, second);
  // The first take reuses the freed copy and the second builds one, as the pool started with none.
  EXPECT_EQ(ObjectPool::CountAll("shells"), 2);

  GameObject& stranger = Make("stranger");
  ObjectPool::Release(stranger);
  EXPECT_TRUE(log.Contains("'stranger' is not from a pool", engine::LogLevel::Error));
  // A refused release must not switch the object off.
  EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(ObjectPoolTest, ReleaseFindsTheCopyFromAChildAndBringsItHome) {
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 1));
  Shell* shell = ObjectPool::Take<Shell>("shells", {}, {});
  ASSERT_NE(shell, nullptr);
  GameObject& go = shell->gameObject();
  // Remembered before the copy is moved under the carrier, to compare with its parent after the
  // release.
  GameObject* poolRoot = go.parent();
  GameObject& carrier = Make("tank");
  go.transform().SetParent(&carrier.transform());

  ObjectPool::Release(*go.transform().Find("tracer"));
  EXPECT_FALSE(go.activeSelf());
  EXPECT_EQ(go.parent(), poolRoot);
  // Destroying the carrier now leaves the pooled copy alone.
  engine::Destroy(carrier);
  Frame();
  EXPECT_EQ(ObjectPool::CountAll("shells"), 1);
}

TEST_F(ObjectPoolTest, ACopyDestroyedByGameCodeLeavesThePool) {
  ASSERT_TRUE(ObjectPool::CreatePool("shells", "Shell", 1));
  Shell* shell = ObjectPool::Take<Shell>("shells", {}, {});
  ASSERT_NE(shell, nullptr);
  engine::Ref<GameObject> gone(shell->gameObject());
  engine::Destroy(shell->gameObject());
  // The object and its place in the pool go when the frame ends, so the count is read after it.
  Frame();
  EXPECT_FALSE(gone);
  EXPECT_EQ(ObjectPool::CountAll("shells"), 0);
  Shell* fresh = ObjectPool::Take<Shell>("shells", {}, {});
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(ObjectPool::CountAll("shells"), 1);
  EXPECT_TRUE(NoErrorsOrWarnings());
}

// Takes one shell when it wakes, from the pool its scene declared.
class Gunner : public engine::Component {
 public:
  // Static, so it outlives each scene; as a Ref it empties when its shell dies instead of
  // dangling.
  static inline engine::Ref<Shell> lastShell;
  void Awake() override { lastShell = ObjectPool::Take<Shell>("shells", {0, 0, 1}, {}); }
};

TEST_F(ObjectPoolTest, ASceneReloadDropsEveryPoolSafely) {
  // Battle is index 0 and Menu index 1. Battle declares its pool before adding the gunner, whose
  // Awake needs it.
  eng->SetBuildList({{"Battle", [](engine::Scene& scene) {
                        // Declared while the scene is built: the load injects the copies.
                        ObjectPool::CreatePool("shells", "Shell", 2);
                        scene.CreateGameObject("gunner").AddComponent<Gunner>();
                      }},
                     {"Menu", [](engine::Scene& scene) { scene.CreateGameObject("menu"); }}});
  ASSERT_TRUE(eng->LoadScene(0));
  Frame();
  engine::Ref<Shell> first = Gunner::lastShell;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->injects, 1);
  first->gameObject().AddComponent<ReleaseOnDisable>();  // releases while its scene is torn down

  // The swap is checked after the next frame here, while the plain LoadScene further down is
  // checked with no frame between.
  eng->LoadSceneAsync(0);
  Frame();
  EXPECT_FALSE(first);
  ASSERT_TRUE(Gunner::lastShell);
  EXPECT_NE(Gunner::lastShell, first);
  EXPECT_EQ(ObjectPool::CountAll("shells"), 2);  // a fresh pool, not the old one grown

  eng->LoadScene(1);
  EXPECT_FALSE(Gunner::lastShell);
  EXPECT_FALSE(ObjectPool::HasPool("shells"));
  // Checked before the take below, which logs an error of its own for the missing pool.
  EXPECT_TRUE(NoErrorsOrWarnings());
  EXPECT_EQ(ObjectPool::Take<Shell>("shells", {}, {}), nullptr);
  // Leaves no handle behind for later tests in the same process.
  Gunner::lastShell = nullptr;
}

}  // namespace
