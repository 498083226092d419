#include "game/battle/targeting/IBoss.h"

#include "engine/core/Engine.h"
#include <algorithm>
#include <cstddef>

namespace game {

namespace {

// Where an object stands in scene order: its scene's rank, then the sibling
// index of each object on the way down from its root.
std::vector<std::size_t> ScenePosition(engine::Engine& e, const engine::GameObject& object) {
  // Filled from the object up to its root and then reversed, so two paths are decided at the
  // highest level where they differ: {0, 2, 1} comes before {0, 3}, and a parent before its
  // children, its path being a prefix of theirs.
  std::vector<std::size_t> path;
  const engine::GameObject* g = &object;
  for (; g->parent(); g = g->parent()) {
    const auto& siblings = g->parent()->children();
    path.push_back(static_cast<std::size_t>(
        std::find_if(siblings.begin(), siblings.end(), [g](const auto& s) { return s.get() == g; }) -
        siblings.begin()));
  }
  const engine::Scene& scene = *g->scene();
  const auto& roots = scene.roots();
  path.push_back(static_cast<std::size_t>(
      std::find_if(roots.begin(), roots.end(), [g](const auto& s) { return s.get() == g; }) - roots.begin()));
  // Pushed last, so it leads after the reversal: whatever stands in the active scene comes before
  // the objects of the other one.
  path.push_back(&scene == &e.activeScene() ? 0 : 1);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

void IBoss::ListBoss(engine::Component& self) {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return;
  auto& entries = e->Owned<BossList>().entries;
  std::erase_if(entries, [](const BossList::Entry& entry) { return !entry.boss || !entry.component; });
  for (const BossList::Entry& entry : entries)
    if (entry.boss.get() == this) return;
  entries.push_back({this, &self});
}

IBoss* IBoss::Find(BossKind kind) {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return nullptr;
  IBoss* first = nullptr;
  const engine::GameObject* firstObject = nullptr;
  std::vector<std::size_t> firstAt;
  for (const BossList::Entry& entry : e->Owned<BossList>().entries) {
    IBoss* boss = entry.boss.get();
    engine::Component* component = entry.component.get();
    if (!boss || !component || boss->GetBossKind() != kind) continue;
    const engine::GameObject& g = component->gameObject();
    if (!g.inWorld() || !g.activeInHierarchy() ||
        (g.scene() != &e->activeScene() && g.scene() != &e->persistentScene()))
      continue;
    // The usual level has one boss of a kind: scene order only decides between several.
    if (!first) {
      first = boss;
      firstObject = &g;
      continue;
    }
    // The first match's path is worked out only when a second match turns up, and is then kept for
    // further comparisons.
    if (firstAt.empty()) firstAt = ScenePosition(*e, *firstObject);
    std::vector<std::size_t> at = ScenePosition(*e, g);
    if (at < firstAt) {
      first = boss;
      firstObject = &g;
      firstAt = std::move(at);
    }
  }
  return first;
}

}  // namespace game
