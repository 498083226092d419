#pragma once
// The camera the world is seen through, as state for a front end and as the
// conversions between world, viewport and screen points that game code needs
// (picking, UI that follows a unit).
//
// The camera sits at its transform's position and looks along its forward
// (+z at yaw 0), y up; the transform's scale is ignored.  Screen points are in
// pixels with the origin at the bottom-left of the screen (engine::Screen);
// viewport points run from (0, 0) bottom-left to (1, 1) top-right.  In both,
// z is the depth along the camera's forward, in world units; a point behind
// the camera reads a negative depth (and mirrored x, y, as a projection does).
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Ray.h"
#include "engine/ui/Color.h"

namespace engine {

class Camera : public Component {
 public:
  /// Vertical field of view in degrees (perspective).
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  /// Half the view's height in world units (orthographic).
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
  /// The first-created active and enabled camera whose object is tagged
  /// "MainCamera", or null.
  static Camera* main();

  /// Width over height of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// From the near plane through the point: away from the camera's position
  /// (perspective) or along its forward (orthographic).
  Ray ViewportPointToRay(Vector2 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  /// World to camera space (camera space: +z forward, y up, x right).
  Matrix4x4 worldToCameraMatrix() const;
  /// Camera space to clip space; after the divide by w, x and y run -1..1
  /// across the view and z runs -1 at the near plane to 1 at the far plane.
  Matrix4x4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the view's extent at depth 1 (perspective) or at any depth (orthographic).
  Vector2 HalfExtent() const;
};

}  // namespace engine
