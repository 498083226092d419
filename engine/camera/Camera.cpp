/*
 * Tracks the enabled cameras for main() and converts points between world, viewport and screen
 * space. World and viewport conversions, rays and the projection matrix share HalfExtent, so they
 * agree on the view's size; screen conversions add only a scale by the pixel size. The camera list
 * lives in an engine module: OnEnable inserts into it and OnDisable removes from it.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {
// The engine's live cameras, oldest first, so Camera::main needs no scene walk.
class CameraList : public EngineSystem {
 public:
  std::vector<Ref<Camera>> live;
};

CameraList* Cameras() {
  Engine* e = Engine::TryCurrent();
  return e ? &e->Module<CameraList>() : nullptr;
}

constexpr float MIN_DEPTH = 1e-6f;
}  // namespace

Camera* Camera::main() {
  CameraList* list = Cameras();
  if (!list) return nullptr;
  for (const Ref<Camera>& ref : list->live) {
    Camera* cam = ref.get();
    if (cam && cam->isActiveAndEnabled() && cam->gameObject().CompareTag(MAIN_CAMERA_TAG)) return cam;
  }
  return nullptr;
}

void Camera::OnEnable() {
  CameraList* list = Cameras();
  if (!list) return;
  // Dead refs go first because the search below dereferences each entry.
  std::erase_if(list->live, [](const Ref<Camera>& r) { return !r; });
  // Keeps the list sorted by instance ID, so a camera that is switched off and on returns to its
  // old place: ID 5 goes between 3 and 7.
  auto at = std::find_if(list->live.begin(), list->live.end(),
                         [&](const Ref<Camera>& r) { return r->GetInstanceID() > GetInstanceID(); });
  list->live.insert(at, Ref<Camera>(this));
}

void Camera::OnDisable() {
  if (CameraList* list = Cameras())
    std::erase_if(list->live, [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vector2 Camera::HalfExtent() const {
  // The clamp keeps the tangent finite and above zero, since callers divide by the result. A field
  // of view of 60 gives tan(30°), about 0.577 at depth 1.
  float halfHeight = orthographic ? orthographicSize : std::tan(Deg2Rad(Clamp(fieldOfView, 1e-3f, 179.9f)) * 0.5f);
  return Vector2(halfHeight * aspect(), halfHeight);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  Vector3 local = Inverse(t.rotation()) * (world - t.position());
  Vector2 half = HalfExtent();
  if (!orthographic) {
    // Keep the divide finite for points on the camera's own plane.
    float depth = std::abs(local.z) < MIN_DEPTH ? (local.z < 0 ? -MIN_DEPTH : MIN_DEPTH) : local.z;
    // A perspective view widens with depth. A negative depth turns the extent negative, which
    // mirrors x and y for points behind the camera.
    half *= depth;
  }
  // Maps -half..half to 0..1: local.x equal to half.x gives 1, and 0 gives 0.5. The returned z is
  // the true depth, not the adjusted one.
  return Vector3(0.5f + 0.5f * local.x / half.x, 0.5f + 0.5f * local.y / half.y, local.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = transform();
  Vector2 half = HalfExtent();
  // Depth 0 shrinks the perspective view to a point, so every such viewport point maps to the
  // camera's position.
  if (!orthographic) half *= viewport.z;
  Vector3 local((viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z);
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  return Vector3(screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
                 screen.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  return Vector3(viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
                 viewport.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
  const Transform& t = transform();
  Vector3 origin = ViewportToWorldPoint(Vector3(viewport, nearClipPlane));
  if (orthographic) return Ray(origin, t.forward());
  // The direction through the point at depth 1, so a zero near plane still has one.
  Vector2 half = HalfExtent();
  Vector3 local((viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, 1);
  return Ray(origin, t.rotation() * local);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  Vector3 v = ScreenToViewportPoint(Vector3(screen, 0));
  return ViewportPointToRay(Vector2(v.x, v.y));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Inverse(TRS(t.position(), t.rotation(), Vector3One()));
}

Matrix4x4 Camera::projectionMatrix() const {
  float n = nearClipPlane, f = farClipPlane;
  // Keeps the divisions below finite when the far plane is not beyond the near one.
  float range = std::max(f - n, MIN_DEPTH);
  Vector2 half = HalfExtent();
  Matrix4x4 m(0.0f);  // m[column][row]
  m[0][0] = 1 / half.x;
  m[1][1] = 1 / half.y;
  if (orthographic) {
    m[2][2] = 2 / range;
    m[3][2] = -(f + n) / range;
    m[3][3] = 1;
  } else {
    m[2][2] = (f + n) / range;
    // Copies the depth into w for the perspective divide. With near 1 and far 3, depth 1 gives (2
    // - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1.
    m[2][3] = 1;
    m[3][2] = -2 * f * n / range;
  }
  return m;
}

}  // namespace engine
