#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// A root caches null as its answer, so parentKnown_, not the pointer, tells whether the look-up
// was done.
Transform* Transform::LookUpParent() const {
  GameObject* p = gameObject().parent_;
  parent_ = p ? &p->transform() : nullptr;
  parentKnown_ = true;
  return parent_;
}

// Leaves the parent's list and also clears the links of the children still listed here, so that
// their own UnlistAsComposed does not later walk a list head in freed memory.
Transform::~Transform() {
  UnlistAsComposed();
  for (Transform* c = firstComposed_; c;) {
    Transform* next = c->nextComposed_;
    c->listedIn_ = c->nextComposed_ = nullptr;
    c = next;
  }
  firstComposed_ = nullptr;
}

void Transform::ListAsComposed(Transform& parent) const {
  // A transform dirtied by its own setter stays listed, so composing it again ends here; adding it
  // twice would link the list into a loop.
  if (listedIn_ == &parent) return;
  UnlistAsComposed();
  // Composing is a read of a const transform; the list is bookkeeping of it.
  listedIn_ = &parent;
  nextComposed_ = parent.firstComposed_;
  parent.firstComposed_ = const_cast<Transform*>(this);
}

void Transform::UnlistAsComposed() const {
  if (!listedIn_) return;
  // Only after a move to another parent or at destruction: a short walk.
  for (Transform** link = &listedIn_->firstComposed_; *link; link = &(*link)->nextComposed_)
    if (*link == this) {
      *link = nextComposed_;
      break;
    }
  listedIn_ = nextComposed_ = nullptr;
}

void Transform::InvalidatePose() {
  // Changes with no read between them count once: from a clean state at revision 5, two
  // SetLocalPosition calls give 6, and only a read followed by another change gives 7.
  if (dirty_) return;
  dirty_ = true;
  ++revision_;
  matrixDirty_ = true;
  inverseDirty_ = true;
  // Only the children composed since the last walk are clean.
  Transform* c = firstComposed_;
  // The list is emptied before the descent; each child joins it again when it next composes.
  firstComposed_ = nullptr;
  while (c) {
    Transform* next = c->nextComposed_;
    c->listedIn_ = c->nextComposed_ = nullptr;
    c->InvalidatePose();
    c = next;
  }
}

void Transform::ComposeWorld() const {
  if (Transform* p = parent()) {
    const Matrix4x4& parentWorld = p->WorldMatrix();
    ListAsComposed(*p);
    worldPosition_ = MultiplyPoint(parentWorld, localPosition_);
    // After a move alone, under the parent's same rotation and scale, these
    // are what they were.
    if (!rotationKnown_ || rotationUnder_ != p->rotationStamp_) {
      worldRotation_ = p->worldRotation_ * localRotation_;
      worldScale_ = Scale(p->worldScale_, localScale_);
      rotationUnder_ = p->rotationStamp_;
      rotationKnown_ = true;
      ++rotationStamp_;
    }
  } else {
    worldPosition_ = localPosition_;
    if (!rotationKnown_) {
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
      rotationKnown_ = true;
      ++rotationStamp_;
    }
  }
  dirty_ = false;
  matrixDirty_ = true;
  inverseDirty_ = true;
}

void Transform::ComposeMatrix() const {
  // Each column of a product is made from the same column of the right-hand
  // factor alone, so when only the local position changed under the same
  // parent matrix, the translation column is made as the product would make
  // it (the same terms in the same order) and the other three are kept.
  const Vector4 t(localPosition_, 1.0f);
  if (Transform* p = parent()) {
    const Matrix4x4& pw = p->WorldMatrix();
    if (linearKnown_ && linearUnder_ == p->matrixStamp_) {
      world_[3] = MultiplyColumn(pw, t);
    } else {
      world_ = Multiply(pw, TRS(localPosition_, localRotation_, localScale_));
      linearUnder_ = p->matrixStamp_;
      linearKnown_ = true;
    }
  } else if (linearKnown_) {
    world_[3] = t;
  } else {
    world_ = TRS(localPosition_, localRotation_, localScale_);
    linearKnown_ = true;
  }
  ++matrixStamp_;
  matrixDirty_ = false;
}

Matrix4x4 Transform::localToWorldMatrix() const { return WorldMatrix(); }

Matrix4x4 Transform::worldToLocalMatrix() const { return InverseMatrix(); }

const Matrix4x4& Transform::InverseMatrix() const {
  const Matrix4x4& world = WorldMatrix();
  if (inverseDirty_) {
    inverse_ = Inverse(world);
    inverseDirty_ = false;
  }
  return inverse_;
}

void Transform::SetPosition(Vector3 world) {
  if (Transform* p = parent()) {
    // Under a parent scaled to zero there is no local point for a world point;
    // the object keeps its local position rather than turning into NaN.
    Vector3 local = p->InverseTransformPoint(world);
    if (std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z)) SetLocalPosition(local);
  } else {
    SetLocalPosition(world);
  }
}

void Transform::SetRotation(Quaternion world) {
  if (Transform* p = parent())
    SetLocalRotation(Inverse(p->rotation()) * world);
  else
    SetLocalRotation(world);
}

Vector3 Transform::TransformPoint(Vector3 local) const { return MultiplyPoint(WorldMatrix(), local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const { return MultiplyPoint(InverseMatrix(), world); }

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
  Vector3 dir = worldTarget - position();
  // A target at the transform's own position gives no direction, so the rotation is left as it is.
  if (SqrMagnitude(dir) > 0) SetRotation(LookRotation(dir, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& self = gameObject();
  GameObject* oldParent = self.parent_;
  GameObject* target = newParent ? &newParent->gameObject() : nullptr;
  if (target == oldParent) return;
  for (GameObject* g = target; g; g = g->parent_)
    assert(g != &self && "a transform cannot become its own descendant");

  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned;
  if (oldParent) {
    auto& list = oldParent->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &self; });
    assert(it != list.end());
    owned = std::move(*it);
    list.erase(it);
  } else if (self.scene_) {
    owned = self.scene_->TakeRoot(self);
  }
  if (!owned) return;  // a detached template root cannot be re-homed this way
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(self);  // the tree it leaves

  Scene* scene = target ? target->scene_ : self.scene_;
  bool inWorld = target ? target->inWorld_ : (scene && scene->isLoaded());
  self.parent_ = target;
  Invalidate();
  if (target)
    target->children_.push_back(std::move(owned));
  else
    scene->roots_.push_back(std::move(owned));
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(self);  // the tree it joins

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 parentScale = target ? target->transform().lossyScale() : Vector3(1, 1, 1);
    SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
  }

  bool wasInWorld = self.inWorld_;
  self.SetWorld(scene, inWorld);
  self.RefreshActive(target ? target->activeInHierarchy_ : true);
  if ((wasInWorld || inWorld))
    if (auto* e = Engine::TryCurrent()) e->SyncSubtree(self, !wasInWorld);
}

std::size_t Transform::childCount() const { return gameObject().children_.size(); }

// An index past the last child throws std::out_of_range.
Transform& Transform::GetChild(std::size_t index) const {
  return gameObject().children_.at(index)->transform();
}

// Looks at direct children only and returns the first match in sibling order.
Transform* Transform::Find(const std::string& childName) const {
  for (auto& c : gameObject().children_)
    if (c->name() == childName) return &c->transform();
  return nullptr;
}

Transform& Transform::root() const {
  const GameObject* g = &gameObject();
  while (g->parent_) g = g->parent_;
  return g->transform();
}

// The walk starts at this object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const GameObject* g = &gameObject(); g; g = g->parent_)
    if (g == &other.gameObject()) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  GameObject& self = gameObject();
  const auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &self) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  GameObject& self = gameObject();
  if (!self.parent_ && !self.scene_) return;
  auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
  int from = GetSiblingIndex();
  if (from < 0) return;
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (to == from) return;
  if (auto* e = Engine::TryCurrent()) e->NoteHierarchyChange(self);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

// SetSiblingIndex clamps this to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

}  // namespace engine
