// The touch state's drag delta: the pointer's movement since the last frame,
// divided by the canvas's scale and scaled by the sensitivity.
#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "engine/ui/Canvas.h"
#include "game/board/InputHandler.h"
#include "support/EngineFixture.h"

namespace {

class InputHandlerTest : public testing_support::EngineTest {};

TEST_F(InputHandlerTest, TheDragDeltaIsTheMovementOverTheCanvasScaleTimesTheSensitivity) {
  auto& root = Make("Input");
  auto& input = root.AddComponent<game::InputHandler>();
  root.CreateChild("Canvas").AddComponent<engine::Canvas>().scaleFactor = 2;
  Frame();
  engine::Pointer::Press({100, 200});
  Frame();
  engine::Pointer::MoveTo({160, 180});
  Frame();
  EXPECT_NEAR(input.UpdateDragDelta.x, 60 / 2.0f * 0.1f, 1e-4f);
  EXPECT_NEAR(input.UpdateDragDelta.y, -20 / 2.0f * 0.1f, 1e-4f);
  Frame();
  EXPECT_NEAR(engine::Magnitude(input.UpdateDragDelta), 0, 1e-6f) << "a still finger moves nothing";
  engine::Pointer::Release();
  Frame();
}

}  // namespace
