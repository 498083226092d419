#include <gtest/gtest.h>

#include <memory>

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

GameObject& MakeCanvas(engine::Scene& scene) {
  GameObject& canvas = scene.CreateGameObject("canvas");
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<engine::RectTransform>();
  return canvas;
}

// A button a person can see and press, counting its clicks.
engine::Button& MakeButton(GameObject& canvas, const char* name, int& clicks) {
  GameObject& g = canvas.CreateChild(name);
  g.AddComponent<engine::RectTransform>();
  g.AddComponent<engine::Image>();
  auto& button = g.AddComponent<engine::Button>();
  button.onClick.Subscribe([&clicks] { ++clicks; });
  return button;
}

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

// A name not found is looked for again once the hierarchy has changed: a
// terms screen made after the player first looked is pressed.
TEST_F(HeadlessPlayerTest, PressesATermsButtonMadeAfterItFirstLooked) {
  GameObject& canvas = MakeCanvas(eng->activeScene());
  Frames(3);

  int clicks = 0;
  MakeButton(canvas, "AcceptButton", clicks);
  Frames(5);
  EXPECT_EQ(clicks, 1);
}

// A name not found is looked for again in the tree that changed, while
// another tree changes every frame: a button spawned into the canvas is pressed.
TEST_F(HeadlessPlayerTest, PressesATermsButtonSpawnedIntoATreeItLookedAt) {
  GameObject& canvas = MakeCanvas(eng->activeScene());
  GameObject& busy = Make("busy");
  auto busyFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      busy.CreateChild("noise");
      Frames(1);
    }
  };
  busyFrames(3);
  int clicks = 0;
  auto made = std::make_unique<GameObject>("AcceptButton");
  made->AddComponent<engine::RectTransform>();
  made->AddComponent<engine::Image>();
  made->AddComponent<engine::Button>().onClick.Subscribe([&clicks] { ++clicks; });
  eng->Spawn(std::move(made), &canvas.transform(), nullptr);
  busyFrames(5);
  EXPECT_EQ(clicks, 1);
}

// A new scene is searched anew, though what was found of the name still
// stands in the scene kept across loads: the new scene's button is pressed.
TEST_F(HeadlessPlayerTest, LooksForANameAgainInANewScene) {
  GameObject& kept = Make("kept");
  kept.AddComponent<engine::RectTransform>();
  kept.CreateChild("AcceptButton").AddComponent<engine::RectTransform>();  // no button: nothing to press
  engine::DontDestroyOnLoad(kept);
  Frames(3);

  int clicks = 0;
  eng->SetBuildList({{"Terms", [&](engine::Scene& scene) { MakeButton(MakeCanvas(scene), "AcceptButton", clicks); }}});
  eng->LoadScene(0);
  Frames(5);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
