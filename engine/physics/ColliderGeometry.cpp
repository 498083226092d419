/*
 * Answers ray and nearest-point questions for one shape placed in the world. Raycast picks the
 * test for the shape's kind, then applies the distance limit and writes its outputs only on a hit.
 * The box and hull tests turn the ray into the shape's own frame and rotate the normal back, while
 * spheres and capsules are tested in world space. Ray directions must have unit length, because
 * the sphere test leaves the squared length out of its quadratic.
 */
#include "engine/physics/ColliderGeometry.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// An axis outside 0..2 falls back to y, so the index into v stays in range.
Vector3 AxisVector(int axis) {
  Vector3 v(0, 0, 0);
  v[axis < 0 || axis > 2 ? 1 : axis] = 1;
  return v;
}

// Projects p onto the line and clamps to the ends. With a = (0,0,0), b = (0,2,0), p = (1,3,0), t
// is 6 / 4 = 1.5, clamped to 1, which gives b. A segment of no length returns a, avoiding a
// division by zero.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  Vector3 ab = b - a;
  float len2 = Dot(ab, ab);
  if (len2 <= 0) return a;
  float t = Clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

}  // namespace

void ColliderGeometry::CapsuleSegment(Vector3& a, Vector3& b) const {
  Vector3 half = rotation * (AxisVector(axis) * halfHeight);
  a = position - half;
  b = position + half;
}

bool ColliderGeometry::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                               Vector3& normal) const {
  float t = 0;
  Vector3 n(0, 0, 0);
  bool hit = false;
  switch (kind) {
    case Kind::Box: hit = RaycastBox(origin, direction, t, n); break;
    case Kind::Sphere:
      hit = RaycastSphere(position, origin, direction, t);
      if (hit) n = Normalized(origin + direction * t - position);
      break;
    case Kind::Capsule: hit = RaycastCapsule(origin, direction, t, n); break;
    case Kind::Hull: hit = RaycastHull(origin, direction, t, n); break;
    case Kind::None: break;
  }
  // A hit exactly at maxDistance still counts.
  if (!hit || t > maxDistance) return false;
  distance = t;
  normal = n;
  return true;
}

// Slab test: each axis gives an interval of t between two faces, and the ray is in the box where
// all three overlap. With h = 1, o = -3 and d = 1 on an axis, the interval is 2 to 4.
bool ColliderGeometry::RaycastBox(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const {
  Quaternion inv = Inverse(rotation);
  Vector3 o = inv * (origin - position);
  Vector3 d = inv * direction;
  float enter = -FLOAT_INFINITY, exit = FLOAT_INFINITY;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    float h = halfExtents[i];
    // A ray parallel to these faces is between them for its whole length or not at all, and
    // dividing by d[i] would blow up.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h || o[i] > h) return false;
      continue;
    }
    // Moving toward +axis the ray comes in through the -axis face.
    float nearT = d[i] > 0 ? (-h - o[i]) / d[i] : (h - o[i]) / d[i];
    float farT = d[i] > 0 ? (h - o[i]) / d[i] : (-h - o[i]) / d[i];
    // The latest entry is where the ray meets the box, so its axis gives the normal. On a tie the
    // lower axis keeps it.
    if (nearT > enter) {
      enter = nearT;
      enterAxis = i;
      enterSign = d[i] > 0 ? -1.0f : 1.0f;
    }
    exit = std::min(exit, farT);
    if (enter > exit) return false;
  }
  if (enterAxis < 0 || enter < 0) return false;  // starts inside, or the box is behind
  Vector3 n(0, 0, 0);
  n[enterAxis] = enterSign;
  distance = enter;
  normal = rotation * n;
  return true;
}

// Solves t*t + 2bt + c = 0 for the nearer root. From (0,0,-3) along +z at a unit sphere on the
// origin, c = 8, b = -3, disc = 1 and the distance is 2. An origin on or inside the surface gives
// c <= 0 and no hit.
bool ColliderGeometry::RaycastSphere(Vector3 center, Vector3 origin, Vector3 direction, float& distance) const {
  Vector3 oc = origin - center;
  float c = Dot(oc, oc) - radius * radius;
  if (c <= 0) return false;
  float b = Dot(oc, direction);
  if (b > 0) return false;  // outside and heading away
  float disc = b * b - c;
  if (disc < 0) return false;
  distance = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool ColliderGeometry::RaycastCapsule(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const {
  Vector3 a, b;
  CapsuleSegment(a, b);
  Vector3 closest = ClosestOnSegment(a, b, origin);
  // Checked for the whole capsule first: an origin inside the side but outside both cap spheres
  // would otherwise hit a cap from within.
  if (SqrMagnitude(origin - closest) <= radius * radius) return false;

  float best = FLOAT_INFINITY;
  Vector3 bestNormal(0, 0, 0);
  float length = Distance(a, b);
  if (length > 0) {
    // The side: an infinite cylinder about the segment, kept between the caps.
    Vector3 u = (b - a) / length;
    Vector3 w = origin - a;
    Vector3 dPerp = direction - u * Dot(direction, u);
    Vector3 wPerp = w - u * Dot(w, u);
    float qa = Dot(dPerp, dPerp);
    float qb = Dot(wPerp, dPerp);
    float qc = Dot(wPerp, wPerp) - radius * radius;
    float disc = qb * qb - qa * qc;
    // With qa near zero the ray runs along the axis and can only enter through a cap. With qc <= 0
    // the origin is inside the endless cylinder, so beyond one end, and again only a cap can be
    // entered.
    if (qa > 1e-12f && qc > 0 && disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float s = Dot(w + direction * t, u);
      if (t >= 0 && s >= 0 && s <= length) {
        best = t;
        Vector3 p = origin + direction * t;
        bestNormal = Normalized(p - (a + u * s));
      }
    }
  }
  // Both caps are tested as full spheres and the nearest entry wins.
  for (Vector3 cap : {a, b}) {
    float t;
    if (RaycastSphere(cap, origin, direction, t) && t < best) {
      best = t;
      bestNormal = Normalized(origin + direction * t - cap);
    }
  }
  if (best == FLOAT_INFINITY) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

// Clips the ray against each face plane. Planes it heads into (denom < 0) raise enter, the others
// lower exit, and it misses once enter passes exit. For normal (0,1,0), distance 1, o.y = 3 and
// d.y = -1, dist is 2 and t is 2.
bool ColliderGeometry::RaycastHull(Vector3 origin, Vector3 direction, float& distance, Vector3& normal) const {
  if (planes.empty()) return false;
  Quaternion inv = Inverse(rotation);
  Vector3 o = inv * (origin - position);
  Vector3 d = inv * direction;
  float enter = -FLOAT_INFINITY, exit = FLOAT_INFINITY;
  const HullPlane* enterPlane = nullptr;
  for (const HullPlane& plane : planes) {
    float denom = Dot(plane.normal, d);
    float dist = Dot(plane.normal, o) - plane.distance;  // > 0: outside this face
    if (std::fabs(denom) < 1e-12f) {
      if (dist > 0) return false;
      continue;
    }
    float t = -dist / denom;
    if (denom < 0) {
      if (t > enter) {
        enter = t;
        enterPlane = &plane;
      }
    } else {
      exit = std::min(exit, t);
    }
    if (enter > exit) return false;
  }
  if (!enterPlane || enter < 0) return false;
  distance = enter;
  normal = rotation * enterPlane->normal;
  return true;
}

Vector3 ColliderGeometry::ClosestPoint(Vector3 point) const {
  switch (kind) {
    case Kind::Box: {
      Vector3 local = Inverse(rotation) * (point - position);
      Vector3 clamped(Clamp(local.x, -halfExtents.x, halfExtents.x), Clamp(local.y, -halfExtents.y, halfExtents.y),
                      Clamp(local.z, -halfExtents.z, halfExtents.z));
      // Inside the box the caller's point goes back unchanged, free of rounding from the two
      // rotations.
      if (clamped == local) return point;
      return position + rotation * clamped;
    }
    case Kind::Sphere:
    case Kind::Capsule: {
      Vector3 core = position;
      if (kind == Kind::Capsule) {
        Vector3 a, b;
        CapsuleSegment(a, b);
        core = ClosestOnSegment(a, b, point);
      }
      Vector3 v = point - core;
      float len = Magnitude(v);
      // Returning here also keeps a point on the core itself, where len is 0, from reaching the
      // division.
      if (len <= radius) return point;
      return core + v * (radius / len);
    }
    case Kind::Hull:
    case Kind::None: break;
  }
  return point;
}

}  // namespace engine
