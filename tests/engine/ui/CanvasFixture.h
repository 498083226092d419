#pragma once
// A 1080x1920 screen for each test, with canvases and the elements under them
// made on demand.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

namespace ui_test {

class CanvasFixture : public testing_support::EngineTest {
 protected:
  void SetUp() override { engine::Screen::SetResolution(1080, 1920); }
  void TearDown() override {
    engine::Screen::SetResolution(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  }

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
