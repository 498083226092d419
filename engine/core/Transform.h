#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
// World values are composed from the parent's and kept until a local value of
// this transform or of one above it changes (a dirty flag set down the
// hierarchy), so reading a world position costs one matrix product at most;
// the world matrix itself is made only when something asks for it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Prefetch.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    InvalidatePose();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    if (q == localRotation_) return;
    localRotation_ = q;
    linearKnown_ = rotationKnown_ = false;
    InvalidatePose();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    linearKnown_ = rotationKnown_ = false;
    InvalidatePose();
  }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Euler(e)); }

  Vector3 position() const {
    UpdateWorld();
    return worldPosition_;
  }
  void SetPosition(Vector3 world);
  Quaternion rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(Vector3 e) { SetRotation(Euler(e)); }
  Vector3 lossyScale() const {
    UpdateWorld();
    return worldScale_;
  }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Forward(); }
  Vector3 right() const { return rotation() * Right(); }
  Vector3 up() const { return rotation() * Up(); }

  /// Grows whenever the world pose or scale may have changed since it was
  /// last read: a reader that keeps the value knows when to read again.
  std::uint64_t revision() const { return revision_; }
  /// Asks the processor ahead for the fields a read of the revision or the
  /// world pose touches (for passes over many transforms; loads nothing).
  void PrefetchPose() const { Prefetch(&revision_); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Inverse(rotation()) * world; }

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Euler(eulerDegrees)); }
  void LookAt(Vector3 worldTarget, Vector3 up = Up());

  Transform* parent() const { return parentKnown_ ? parent_ : LookUpParent(); }
  /// Moves this object under `parent` (null: the scene root).  With
  /// worldPositionStays the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const;
  Transform& GetChild(std::size_t index) const;
  Transform* Find(const std::string& childName) const;
  Transform& root() const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  /// This transform and every one below it compose their world values again
  /// when next read.  A dirty transform's descendants are all dirty, so the
  /// walk stops at a dirty one, and goes down only to the children composed
  /// since the last walk (the others are dirty already).  Whoever changes an
  /// object's parent calls this: the parent is looked up again.
  void Invalidate() {
    parentKnown_ = false;
    linearKnown_ = rotationKnown_ = false;
    InvalidatePose();
  }
  /// The same for a change of pose alone (the parent stays).
  void InvalidatePose();
  void UpdateWorld() const {
    if (dirty_) ComposeWorld();
  }
  void ComposeWorld() const;
  Transform* LookUpParent() const;
  /// Joins `parent`'s list of children composed since its last walk.
  void ListAsComposed(Transform& parent) const;
  void UnlistAsComposed() const;
  /// The world matrix, made when first asked for after a change (most
  /// transforms are read for their position and rotation only).
  const Matrix4x4& WorldMatrix() const {
    UpdateWorld();
    if (matrixDirty_) ComposeMatrix();
    return world_;
  }
  void ComposeMatrix() const;
  /// The inverse of the world matrix, made when first asked for after a change.
  const Matrix4x4& InverseMatrix() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_ = QuaternionIdentity();
  Vector3 localScale_{1, 1, 1};

  std::uint64_t revision_ = 1;
  mutable bool dirty_ = true;
  mutable bool matrixDirty_ = true;
  mutable bool inverseDirty_ = true;
  /// The parent's transform, known since it was last looked up until the
  /// parent changes (a parent owns its children, so it outlives the link).
  mutable Transform* parent_ = nullptr;
  mutable bool parentKnown_ = false;
  /// The children composed since the last walk (the clean ones), linked
  /// through their own fields: the walk reads only them, not the whole child
  /// list.  Both ends leave the list when destroyed, so no link dangles.
  Transform* firstComposed_ = nullptr;
  mutable Transform* listedIn_ = nullptr;  // the parent whose list holds this one
  mutable Transform* nextComposed_ = nullptr;
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_ = QuaternionIdentity();
  mutable Vector3 worldScale_{1, 1, 1};
  mutable Matrix4x4 world_ = Matrix4x4Identity();
  /// Counts the compositions of world_, so a child knows whether the matrix
  /// it was composed under is still the one it was.
  mutable std::uint64_t matrixStamp_ = 0;
  /// world_'s rotation and scale columns were made from the present local
  /// rotation and scale under the parent's matrix of stamp linearUnder_ (or
  /// under no parent): a move alone then makes only the translation column.
  mutable bool linearKnown_ = false;
  mutable std::uint64_t linearUnder_ = 0;
  /// The same for the world rotation and scale: they were composed from the
  /// present local ones under the parent's of stamp rotationUnder_.
  mutable std::uint64_t rotationStamp_ = 0;
  mutable bool rotationKnown_ = false;
  mutable std::uint64_t rotationUnder_ = 0;
  mutable Matrix4x4 inverse_ = Matrix4x4Identity();
};

}  // namespace engine
