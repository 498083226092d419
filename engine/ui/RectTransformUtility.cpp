#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float MIN_SCALE = 1e-6f;

// The canvas that lays out the chain above `rect` the way ScreenRect walks it
// (through parents that have a RectTransform), and the scale from the
// element's units to that canvas's pixels: every element's local scale below
// the canvas times the canvas scale factor.
struct Chain {
  Canvas* canvas = nullptr;
  Vector2 scale{1, 1};
};

Chain Walk(RectTransform& rect) {
  Chain chain;
  for (RectTransform* cur = &rect; cur;) {
    if (auto* c = cur->GetComponent<Canvas>(); c && c->isRootCanvas()) {
      chain.canvas = c;
      if (c->isScreenSpace()) chain.scale *= c->EffectiveScaleFactor();
      return chain;
    }
    Vector3 s = cur->localScale();
    chain.scale *= Vector2(s.x, s.y);
    cur = cur->parentRectTransform();
  }
  return chain;
}

bool WorldSpaceLocalPoint(RectTransform& rect, Vector2 screenPoint, Camera& cam, Vector2& localPoint) {
  Ray ray = cam.ScreenPointToRay(screenPoint);
  const Transform& t = rect.transform();
  // The element's plane is its transform's local z = 0.
  Vector3 origin = t.InverseTransformPoint(ray.origin);
  Vector3 ahead = t.InverseTransformPoint(ray.origin + ray.direction);
  float dz = ahead.z - origin.z;
  if (std::abs(dz) < MIN_SCALE) return false;
  float along = -origin.z / dz;
  Vector3 hit = origin + (ahead - origin) * along;
  localPoint = Vector2(hit.x, hit.y);
  return true;
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint) {
  Chain chain = Walk(rect);
  if (!chain.canvas) return false;
  if (!chain.canvas->isScreenSpace()) return cam && WorldSpaceLocalPoint(rect, screenPoint, *cam, localPoint);
  Vector2 s = chain.scale;
  if (std::abs(s.x) < MIN_SCALE || std::abs(s.y) < MIN_SCALE) return false;
  // ScreenRect's minimum corner is where the rect's low corner lands, or its
  // high corner on an axis the scale flips.
  Rect local = rect.rect();
  Rect screen = rect.ScreenRect();
  Vector2 lowCorner(s.x > 0 ? local.xMin() : local.xMax(), s.y > 0 ? local.yMin() : local.yMax());
  Vector2 pivotOnScreen = screen.position() - s * lowCorner;
  localPoint = (screenPoint - pivotOnScreen) / s;
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, Camera* cam) {
  Chain chain = Walk(rect);
  if (!chain.canvas) return false;
  if (chain.canvas->isScreenSpace()) return rect.ContainsScreenPoint(screenPoint);
  Vector2 local;
  return cam && WorldSpaceLocalPoint(rect, screenPoint, *cam, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* cam, Vector3 worldPoint) {
  if (!cam) return Vector2(worldPoint.x, worldPoint.y);
  Vector3 p = cam->WorldToScreenPoint(worldPoint);
  return Vector2(p.x, p.y);
}

}  // namespace engine
