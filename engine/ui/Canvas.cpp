/*
 * Places a canvas among nested ones by walking its parent objects, and converts screen pixels to
 * layout units.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // No early exit: each canvas found higher up replaces the last, so the topmost wins.
  for (GameObject* g = gameObject().parent(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  return *root;
}

// A 1920x1080 screen at scale factor 2 measures 960x540 units.
Vector2 Canvas::ScreenSizeInUnits() const {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / EffectiveScaleFactor();
}

}  // namespace engine
