#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) {
  name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->SetName(name_);
  // Most objects carry a few components besides their transform: room for
  // them up front spares the list regrowing as they are attached.
  components_.reserve(4);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Handles to this object already read null while its children and components are being
  // destroyed.
  MarkDead();
  // Children first, then our components, so nothing outlives what it hangs on.
  children_.clear();
  components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.gameObject_ = this;
  ref.SetName(name_);
  components_.push_back(std::move(c));
  if (auto* e = Engine::TryCurrent()) {
    // Registration does not wait for the object to be in the world, but syncing does.
    e->Register(ref);
    if (inWorld_) e->Sync(ref);
  }
}

GameObject& GameObject::CreateChild(std::string name) {
  auto child = std::make_unique<GameObject>(std::move(name));
  GameObject& ref = *child;
  ref.parent_ = this;
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(*this);
  children_.push_back(std::move(child));
  ref.SetWorld(scene_, inWorld_);
  ref.RefreshActive(activeInHierarchy_);
  return ref;
}

void GameObject::CollectStepped(std::vector<Ref<Component>>& out) const {
  for (std::size_t i = 1; i < components_.size(); ++i) out.emplace_back(components_[i].get());
  for (auto& child : children_) child->CollectStepped(out);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A root counts as having an active parent; a child switched on under an inactive parent stays
  // inactive in the hierarchy.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (inWorld_)
    if (auto* e = Engine::TryCurrent()) e->SyncSubtree(*this, false);
}

void GameObject::RefreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_) child->RefreshActive(activeInHierarchy_);
}

void GameObject::SetWorld(Scene* scene, bool inWorld) {
  scene_ = scene;
  inWorld_ = inWorld;
  for (auto& child : children_) child->SetWorld(scene, inWorld);
}

}  // namespace engine
