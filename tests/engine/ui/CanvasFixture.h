#pragma once
// Canvases and the elements under them made on demand, on the engine's
// default 1080x1920 screen.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace ui_test {

class CanvasFixture : public testing_support::EngineTest {
 protected:
  engine::RectTransform& CanvasRoot(float scale, engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
    auto& g = Make("canvas");
    auto& canvas = g.AddComponent<engine::Canvas>();
    canvas.scaleFactor = scale;
    canvas.renderMode = mode;
    return g.AddComponent<engine::RectTransform>();
  }
  static engine::RectTransform& Child(engine::RectTransform& parent, const char* name) {
    return parent.gameObject().CreateChild(name).AddComponent<engine::RectTransform>();
  }
};

}  // namespace ui_test
