// Shapes: building Bullet shapes from collider fields and placing them.
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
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

void PhysicsWorld::Impl::BuildShape(ColliderEntry& e) {
  e.btShape.reset();
  Restamp(e);
  ++e.shapeBuilds;
  e.shapeGeometry.kind = ColliderGeometry::Kind::None;
  e.shapeGeometry.planes.clear();
  const ColliderShape& s = e.shape;
  Vector3 scale = Abs(e.scale);
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Abs(s.size) * scale * 0.5f;
      half = Vector3(std::max(half.x, MIN_EXTENT), std::max(half.y, MIN_EXTENT), std::max(half.z, MIN_EXTENT));
      e.btShape = std::make_unique<btBoxShape>(ToBt(half));
      e.shapeGeometry.kind = ColliderGeometry::Kind::Box;
      e.shapeGeometry.halfExtents = half;
      break;
    }
    case ColliderShape::Kind::Sphere: {
      float r = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), MIN_EXTENT);
      e.btShape = std::make_unique<btSphereShape>(r);
      e.shapeGeometry.kind = ColliderGeometry::Kind::Sphere;
      e.shapeGeometry.radius = r;
      break;
    }
    case ColliderShape::Kind::Capsule: {
      int axis = std::clamp(s.direction, 0, 2);
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(std::fabs(s.radius) * across, MIN_EXTENT);
      float cylinder = std::max(0.0f, std::fabs(s.height) * scale[axis] - 2 * r);
      if (axis == 0)
        e.btShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1)
        e.btShape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        e.btShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      e.shapeGeometry.kind = ColliderGeometry::Kind::Capsule;
      e.shapeGeometry.radius = r;
      e.shapeGeometry.halfHeight = cylinder * 0.5f;
      e.shapeGeometry.axis = axis;
      break;
    }
    case ColliderShape::Kind::ConvexHull: BuildHull(e); break;
  }
}

namespace {
// The exact hull of a set of points: its corners, and its face planes for
// rays.  Nothing when no hull can be built from them.
std::optional<BuiltHull> ComputeHull(const std::vector<float>& coords) {
  btConvexHullComputer exact;
  const int count = static_cast<int>(coords.size() / 3);
  if (exact.compute(coords.data(), sizeof(float) * 3, count, 0, 0) < 0 || exact.vertices.size() == 0)
    return std::nullopt;
  BuiltHull hull;
  btVector3 centroid(0, 0, 0);
  for (int i = 0; i < exact.vertices.size(); ++i) {
    hull.corners.push_back(exact.vertices[i]);
    centroid += exact.vertices[i];
  }
  centroid /= static_cast<btScalar>(exact.vertices.size());
  for (int f = 0; f < exact.faces.size(); ++f) {
    const btConvexHullComputer::Edge* first = &exact.edges[exact.faces[f]];
    const btConvexHullComputer::Edge* edge = first;
    btVector3 n(0, 0, 0), sum(0, 0, 0);
    int corners = 0;
    do {
      const btVector3& cur = exact.vertices[edge->getSourceVertex()];
      const btVector3& next = exact.vertices[edge->getTargetVertex()];
      n += btVector3((cur.y() - next.y()) * (cur.z() + next.z()), (cur.z() - next.z()) * (cur.x() + next.x()),
                     (cur.x() - next.x()) * (cur.y() + next.y()));
      sum += cur;
      ++corners;
      edge = edge->getNextEdgeOfFace();
    } while (edge != first && corners < 1024);
    if (n.length2() < 1e-20f) continue;
    n.normalize();
    btVector3 onFace = sum / static_cast<btScalar>(corners);
    if (n.dot(centroid - onFace) > 0) n = -n;
    hull.planes.push_back({FromBt(n), n.dot(onFace)});
  }
  // A flat hull has only its two sides; its edges bound it too.
  if (exact.faces.size() == 2 && !hull.planes.empty()) {
    btVector3 faceNormal = ToBt(hull.planes[0].normal);
    const btConvexHullComputer::Edge* first = &exact.edges[exact.faces[0]];
    const btConvexHullComputer::Edge* edge = first;
    int corners = 0;
    do {
      const btVector3& cur = exact.vertices[edge->getSourceVertex()];
      const btVector3& next = exact.vertices[edge->getTargetVertex()];
      btVector3 side = (next - cur).cross(faceNormal);
      if (side.length2() > 1e-20f) {
        side.normalize();
        if (side.dot(centroid - cur) > 0) side = -side;
        hull.planes.push_back({FromBt(side), side.dot(cur)});
      }
      edge = edge->getNextEdgeOfFace();
    } while (edge != first && ++corners < 1024);
  }
  return hull;
}
}  // namespace

const BuiltHull* PhysicsWorld::Impl::HullOf(const std::vector<float>& coords) {
  // Keyed by the coordinates' bits: the same points give the same hull.
  std::vector<std::uint32_t> key(coords.size());
  std::memcpy(key.data(), coords.data(), coords.size() * sizeof(float));
  if (auto it = hulls.find(key); it != hulls.end()) return &it->second;
  std::optional<BuiltHull> hull = ComputeHull(coords);
  if (!hull) return nullptr;
  if (hulls.size() >= MAX_KEPT_HULLS) hulls.clear();
  return &hulls.emplace(std::move(key), std::move(*hull)).first->second;
}

void PhysicsWorld::Impl::BuildHull(ColliderEntry& e) {
  const ColliderShape& s = e.shape;
  if (!s.convex && !e.warnedConcave) {
    e.warnedConcave = true;
    Debug::LogWarning(Format("MeshCollider '{0}': only convex meshes are supported; using the convex hull",
                             e.collider->name()));
  }
  if (!s.points || s.points->empty()) {
    Debug::LogWarning(Format("MeshCollider '{0}' has no points and collides with nothing", e.collider->name()));
    return;
  }
  std::vector<float> coords;
  coords.reserve(s.points->size() * 3);
  for (Vector3 p : *s.points) {
    Vector3 q = p * e.scale;
    coords.insert(coords.end(), {q.x, q.y, q.z});
  }
  const BuiltHull* built = HullOf(coords);
  if (!built) {
    Debug::LogWarning(Format("MeshCollider '{0}': no hull could be built from its points", e.collider->name()));
    return;
  }
  e.shapeGeometry.planes = built->planes;
  // No margin: a rounded margin would shave the hull's corners, and
  // queries and triggers must see the hull as it is.
  auto hull = std::make_unique<btConvexHullShape>();
  hull->setMargin(0);
  for (const btVector3& corner : built->corners) hull->addPoint(corner, false);
  hull->recalcLocalAabb();
  e.btShape = std::move(hull);
  e.shapeGeometry.kind = ColliderGeometry::Kind::Hull;
}

void PhysicsWorld::Impl::PlaceShape(ColliderEntry& e, Vector3 position, Quaternion rotation) {
  const Quaternion r = e.shape.upright ? QuaternionIdentity() : rotation;
  const Vector3 center = e.shape.center * e.scale;
  ColliderEntry::Frame& f = e.frame;
  // Compared bit for bit, so what is kept is exactly what would be made.
  if (!f.made || std::memcmp(&f.rotation, &r, sizeof r) != 0 || std::memcmp(&f.center, &center, sizeof center) != 0) {
    f.made = true;
    f.rotation = r;
    f.center = center;
    f.offset = r * center;
    f.basis.setRotation(ToBt(r));
  }
  SetWorldPose(e, btTransform(f.basis, ToBt(position + f.offset)));
}

void PhysicsWorld::Impl::SetWorldPose(ColliderEntry& e, const btTransform& pose) {
  // A side of a pair kept with room to spare adds how far its core went.
  if (e.followedFor == triggerSearch) e.travel += CoreTravel(e.btShape.get(), e.worldTransform, pose);
  e.worldTransform = pose;
  Restamp(e);
  e.poseUnread = true;
  if (e.btShape) {
    e.btShape->getAabb(e.worldTransform, e.aabbMin, e.aabbMax);
  } else {
    e.aabbMin = e.aabbMax = e.worldTransform.getOrigin();
  }
}
}  // namespace engine
