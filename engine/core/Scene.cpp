#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, Container* parentContainer)
    : name_(std::move(name)), buildIndex_(buildIndex), container_(parentContainer) {}

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name) {
  return AddRoot(std::make_unique<GameObject>(std::move(name)));
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> root) {
  GameObject& ref = *root;
  ref.parent_ = nullptr;
  ref.transform().Invalidate();
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(ref);
  roots_.push_back(std::move(root));
  ref.SetWorld(this, loaded_);
  ref.RefreshActive(true);
  if (loaded_)
    if (auto* e = Engine::TryCurrent()) e->SyncSubtree(ref, true);
  return ref;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& root) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &root; });
  if (it == roots_.end()) return nullptr;
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(root);
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace engine
