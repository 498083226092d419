#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TreeParts.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

struct Marker : engine::Component {};

using TreeVersions = testing_support::EngineTest;

// Three trees: a (children a1 with a marker, a2), b (child b1), c.
struct Trees {
  explicit Trees(engine::Engine& e)
      : a(e.CreateGameObject("a")), a1(a.CreateChild("a1")), a2(a.CreateChild("a2")),
        b(e.CreateGameObject("b")), b1(b.CreateChild("b1")), c(e.CreateGameObject("c")),
        marker(a1.AddComponent<Marker>()) {}
  GameObject &a, &a1, &a2, &b, &b1, &c;
  Marker& marker;
};

// Each change of the hierarchy moves the version of the trees it touches,
// and of no other tree.
TEST_F(TreeVersions, AChangeMovesTheTreesItTouchesAlone) {
  struct Case {
    const char* what;
    std::function<void(engine::Engine&, Trees&)> change;
    bool movesA, movesB;
  };
  const std::vector<Case> cases = {
      {"child made", [](engine::Engine&, Trees& t) { t.a1.CreateChild("x"); }, true, false},
      {"component added", [](engine::Engine&, Trees& t) { t.b1.AddComponent<Marker>(); }, false, true},
      {"component destroyed", [](engine::Engine&, Trees& t) { engine::Destroy(t.marker); }, true, false},
      {"object destroyed", [](engine::Engine&, Trees& t) { engine::Destroy(t.b1); }, false, true},
      {"moved to another tree", [](engine::Engine&, Trees& t) { t.a1.transform().SetParent(&t.b1.transform(), true); },
       true, true},
      {"moved within its tree", [](engine::Engine&, Trees& t) { t.a2.transform().SetParent(&t.a1.transform(), true); },
       true, false},
      {"made a root", [](engine::Engine&, Trees& t) { t.b1.transform().SetParent(nullptr, true); }, false, true},
      {"root moved into a tree", [](engine::Engine&, Trees& t) { t.c.transform().SetParent(&t.a2.transform(), true); },
       true, false},
      {"sibling order", [](engine::Engine&, Trees& t) { t.a2.transform().SetSiblingIndex(0); }, true, false},
      {"spawned into it",
       [](engine::Engine& e, Trees& t) { e.Spawn(std::make_unique<GameObject>("s"), &t.b1.transform(), nullptr); },
       false, true},
      {"switched off", [](engine::Engine&, Trees& t) { t.a1.SetActive(false); }, false, false},
      {"another root made", [](engine::Engine& e, Trees&) { e.CreateGameObject("d"); }, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Trees t(*eng);
    GameObject& untouched = Make("u");
    untouched.CreateChild("u1");
    const std::uint64_t a = t.a.treeVersion(), b = t.b.treeVersion(), u = untouched.treeVersion();
    k.change(*eng, t);
    Frame();  // destroyed ones go
    EXPECT_EQ(t.a.treeVersion() != a, k.movesA);
    EXPECT_EQ(t.b.treeVersion() != b, k.movesB);
    EXPECT_EQ(untouched.treeVersion(), u);
  }
}

// The names in a tree, in tree order.
void Names(const GameObject& g, std::vector<std::string>& out) {
  out.push_back(g.name());
  for (const auto& child : g.children()) Names(*child, out);
}

// Only the trees that are new or changed are walked again; what is made of the
// parts follows every change, a tree leaving too.
TEST_F(TreeVersions, WalksAgainOnlyTheTreesThatChanged) {
  Trees t(*eng);
  engine::TreeParts<std::vector<std::string>> parts;
  std::vector<std::string> walked;  // the roots walked by the last update
  auto update = [&] {
    walked.clear();
    return parts.Update(*eng, [&](GameObject& root, std::vector<std::string>& part) {
      walked.push_back(root.name());
      Names(root, part);
    });
  };
  auto all = [&] {
    std::vector<std::string> out;
    parts.ForEach([&](const std::vector<std::string>& p) { out.insert(out.end(), p.begin(), p.end()); });
    return out;
  };
  using Names = std::vector<std::string>;

  EXPECT_TRUE(update());
  EXPECT_EQ(walked, (Names{"a", "b", "c"}));
  EXPECT_EQ(all(), (Names{"a", "a1", "a2", "b", "b1", "c"}));

  EXPECT_FALSE(update());  // nothing changed
  t.a1.SetActive(false);
  EXPECT_FALSE(update());  // switching off is no change of the trees
  EXPECT_TRUE(walked.empty());

  t.b1.CreateChild("b2");
  EXPECT_TRUE(update());
  EXPECT_EQ(walked, (Names{"b"}));
  EXPECT_EQ(all(), (Names{"a", "a1", "a2", "b", "b1", "b2", "c"}));

  GameObject& d = Make("d");
  engine::DontDestroyOnLoad(d);  // the kept scene's trees come after the active scene's
  Make("e");
  EXPECT_TRUE(update());
  EXPECT_EQ(walked, (Names{"e", "d"}));
  EXPECT_EQ(all(), (Names{"a", "a1", "a2", "b", "b1", "b2", "c", "e", "d"}));

  engine::Destroy(t.a);
  Frame();
  EXPECT_TRUE(update());  // a tree left: nothing to walk, but the parts changed
  EXPECT_TRUE(walked.empty());
  EXPECT_EQ(all(), (Names{"b", "b1", "b2", "c", "e", "d"}));
  engine::Destroy(d);  // the last tree: the others keep their places
  Frame();
  EXPECT_TRUE(update());
  EXPECT_EQ(all(), (Names{"b", "b1", "b2", "c", "e"}));

  parts.Forget();
  EXPECT_TRUE(update());
  EXPECT_EQ(walked, (Names{"b", "c", "e"}));
}

}  // namespace
