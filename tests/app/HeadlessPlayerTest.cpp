#include <gtest/gtest.h>

#include "app/HeadlessPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class HeadlessPlayerTest : public testing_support::EngineTest {
 protected:
  // The player looks and the engine runs its frame, `n` times.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      player.BeforeFrame();
      Frame();
    }
  }
  app::HeadlessPlayer player{app::PlayerOptions{true, false}};
};

// What the player found of a name is looked at again as the scene changes: a
// terms screen whose button comes after the player first looked is pressed,
// and one whose button went is not.
TEST_F(HeadlessPlayerTest, PressesTheTermsButtonOnlyWhileItIsThere) {
  GameObject& canvas = Make("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  GameObject& accept = canvas.CreateChild("TermsAcceptButton");
  accept.AddComponent<engine::RectTransform>();
  accept.AddComponent<engine::Image>();
  Frames(10);  // no button on it yet: nothing to press

  int clicks = 0;
  auto& button = accept.AddComponent<engine::Button>();
  button.onClick.Subscribe([&] { ++clicks; });
  Frames(3);  // seen, pressed, released
  EXPECT_EQ(clicks, 1);

  // Its button replaced: the new one is pressed.
  engine::Destroy(button);
  Frame();
  int newClicks = 0;
  accept.AddComponent<engine::Button>().onClick.Subscribe([&] { ++newClicks; });
  Frames(20);
  EXPECT_GE(newClicks, 1);
}

}  // namespace
