// The character controller's motion: sliding a capsule out of what it meets.
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

using namespace physics_detail;

// Advances in substeps and after each one pushes the capsule out along the contact normals. A push
// cancels only the part of the motion going into the surface, so the rest remains as sliding.
CollisionFlags PhysicsWorld::Impl::Move(CharacterController& cc, Vector3 motion) {
  ColliderEntry& e = *cc.entry_;
  SyncCollider(e);
  Transform& t = cc.transform();
  if (!e.btShape) {
    t.SetPosition(t.position() + motion);
    SyncCollider(e);
    return CollisionFlags::None;
  }
  const float radius = e.shapeGeometry.radius;
  const float length = Magnitude(motion);
  const float maxStep = std::max(radius * 0.5f, 1e-3f);
  // With radius 0.5 a substep covers at most 0.25, so a motion of 1 takes 4. The minimum of 1
  // avoids dividing by zero and lets a zero motion still resolve overlaps.
  const int steps = std::clamp(static_cast<int>(std::ceil(length / maxStep)), 1, CONTROLLER_MAX_SUBSTEPS);
  const btVector3 stepMotion = ToBt(motion / static_cast<float>(steps));
  // At a limit of 45 this is about 0.707: a normal with y 0.8 is ground, 0.5 a side, -0.8 a
  // ceiling.
  const float ground = std::cos(Deg2Rad(Clamp(cc.slopeLimit, 0.0f, 90.0f)));
  const btVector3 start = e.worldTransform.getOrigin();
  btTransform tr = e.worldTransform;
  CollisionFlags flags = CollisionFlags::None;
  btVector3 mn, mx;
  for (int s = 0; s < steps; ++s) {
    tr.getOrigin() += stepMotion;
    for (int iteration = 0; iteration < CONTROLLER_ITERATIONS; ++iteration) {
      bool pushed = false;
      e.btShape->getAabb(tr, mn, mx);
      for (auto& op : colliders) {
        ColliderEntry& o = *op;
        if (&o == &e || !o.placed || !o.btShape || o.trigger) continue;
        if (o.body && !o.body->kinematic) continue;
        if (!LayersCollide(e.layer, o.layer)) continue;
        if (!AabbOverlap(mn, mx, o.aabbMin, o.aabbMax)) continue;
        // Colliders parented under this object travel with it, so they must not push it.
        if (o.collider->transform().IsChildOf(t)) continue;
        float depth;
        btVector3 normal;
        if (!Penetration(e.btShape.get(), tr, o.btShape.get(), o.worldTransform, depth, normal)) continue;
        tr.getOrigin() += normal * (depth + CONTROLLER_SKIN);
        // Later colliders in this pass are tested against the pushed position, so the box has to
        // follow.
        e.btShape->getAabb(tr, mn, mx);
        pushed = true;
        if (normal.y() >= ground)
          flags = flags | CollisionFlags::Below;
        else if (normal.y() <= -ground)
          flags = flags | CollisionFlags::Above;
        else
          flags = flags | CollisionFlags::Sides;
      }
      // One push may lead into another collider, hence repeated passes until none pushes or the
      // iterations run out.
      if (!pushed) break;
    }
  }
  // Applied as a difference because the shape's origin need not coincide with the object's
  // position.
  t.SetPosition(t.position() + FromBt(tr.getOrigin() - start));
  SyncCollider(e);
  return flags;
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& controller, Vector3 motion) {
  if (!controller.entry_) return CollisionFlags::None;
  Prepare();
  return impl_->Move(controller, motion);
}
}  // namespace engine
