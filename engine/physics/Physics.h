#pragma once
// Queries and settings of the running engine's physics world.
//
// Queries see colliders where the last fixed step (or SyncTransforms) left
// them, and colliders added since that step as they are now; with
// autoSyncTransforms on, every query syncs everything first.  Layer masks pick
// colliders by their object's layer; triggers are hit unless the query or the
// queriesHitTriggers setting says otherwise.  Results come nearest first for
// rays and in creation order for overlaps, so equal inputs give equal answers.
#include <span>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

SF_ENUM(QueryTriggerInteraction, UseGlobal = 0, Ignore = 1, Collide = 2)

class Physics {
 public:
  static constexpr int ALL_LAYERS = LayerMask::ALL_LAYERS;

  /// Default (0, -9.81, 0).
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  /// Whether queries with UseGlobal hit triggers (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  /// Pushes transform changes made since the last fixed step to the world.
  static void SyncTransforms();

  /// The nearest collider along the ray within maxDistance.  A zero direction
  /// hits nothing; rays starting inside a collider do not hit that collider.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = FLOAT_INFINITY,
                      int layerMask = ALL_LAYERS,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = FLOAT_INFINITY,
                      int layerMask = ALL_LAYERS,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = FLOAT_INFINITY, int layerMask = ALL_LAYERS,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  /// The colliders whose shapes touch the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(
      Vector3 center, float radius, int layerMask = ALL_LAYERS,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  /// As OverlapSphere, into `results` (at most its size, the first ones in
  /// creation order); returns how many were written.  Allocates nothing.
  static int OverlapSphereNonAlloc(
      Vector3 center, float radius, std::span<Collider*> results, int layerMask = ALL_LAYERS,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  /// What a ball of `radius` moving from `from` to `to` meets: into `path`,
  /// what RaycastAll finds along the way (nothing for a way too short to have
  /// a direction), into `results`, what OverlapSphereNonAlloc finds at `to`;
  /// returns the count written to `results`.  One search serves both.
  static int SweepSphere(Vector3 from, Vector3 to, float radius, std::vector<RaycastHit>& path,
                         std::span<Collider*> results, int layerMask = ALL_LAYERS,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, int layerMask = ALL_LAYERS,
                          QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  /// Turns contacts between two layers off (or back on); all pairs collide by
  /// default.  Queries are not affected (they use layer masks).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
