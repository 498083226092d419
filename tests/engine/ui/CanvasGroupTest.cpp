#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::CanvasGroup;

class CanvasGroupTest : public testing_support::EngineTest {};

TEST_F(CanvasGroupTest, AlphaAndRaycastsCombineDownTheHierarchy) {
  auto& outer = Make("outer").AddComponent<CanvasGroup>();
  auto& inner = outer.gameObject().CreateChild("inner").AddComponent<CanvasGroup>();
  auto& image = inner.gameObject().CreateChild("image").AddComponent<engine::Image>();
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.5f);
  image.color.a = 0.5f;
  // Two groups and the image's own colour each contribute a half: 0.5 * 0.5 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.125f);
  EXPECT_TRUE(image.IsRaycastable());

  outer.SetAlpha(0);  // invisible, yet it still catches rays
  EXPECT_TRUE(image.IsRaycastable());
  outer.blocksRaycasts = false;
  EXPECT_FALSE(image.IsRaycastable());
  EXPECT_FALSE(CanvasGroup::AllowsRaycasts(inner.gameObject()));

  inner.ignoreParentGroups = true;
  EXPECT_TRUE(image.IsRaycastable());
  // The outer group's zero alpha no longer counts, which leaves inner group times colour: 0.5 *
  // 0.5 = 0.25.
  EXPECT_FLOAT_EQ(image.EffectiveAlpha(), 0.25f);
  image.raycastTarget = false;
  EXPECT_FALSE(image.IsRaycastable());
}

// A control finds the groups above it once per state of the hierarchy and
// reads their values at each ask: it follows groups added, removed or
// switched, and a move to another parent.
TEST_F(CanvasGroupTest, AControlFollowsTheGroupsAboveItAfterItWasAsked) {
  auto& window = Make("window");
  auto& panel = window.CreateChild("panel");
  auto& button = panel.CreateChild("button").AddComponent<engine::Button>();
  EXPECT_TRUE(button.IsInteractable());

  auto& locked = window.AddComponent<CanvasGroup>();
  locked.interactable = false;
  EXPECT_FALSE(button.IsInteractable()) << "a group added above";
  locked.interactable = true;
  EXPECT_TRUE(button.IsInteractable()) << "its value read at the ask";
  locked.interactable = false;
  locked.SetEnabled(false);
  EXPECT_TRUE(button.IsInteractable()) << "a switched-off group gates nothing";
  auto& late = panel.CreateChild("late").AddComponent<engine::Button>();
  EXPECT_TRUE(late.IsInteractable());
  locked.SetEnabled(true);
  EXPECT_FALSE(late.IsInteractable()) << "switched on after the first ask";

  auto& own = panel.AddComponent<CanvasGroup>();
  own.ignoreParentGroups = true;
  EXPECT_TRUE(button.IsInteractable()) << "a group that ignores its parents ends the walk";
  auto& beside = panel.AddComponent<CanvasGroup>();
  beside.interactable = false;
  EXPECT_FALSE(button.IsInteractable()) << "after the other groups of its object";
  engine::Destroy(beside);
  engine::Destroy(own);
  Frame();
  EXPECT_FALSE(button.IsInteractable()) << "a removed group no longer ends it";

  button.transform().SetParent(nullptr);
  EXPECT_TRUE(button.IsInteractable()) << "moved out from under the locked window";
  button.transform().SetParent(&panel.transform());
  EXPECT_FALSE(button.IsInteractable());
}

TEST_F(CanvasGroupTest, AlphaAndFillAmountAreClamped) {
  auto& group = Make("group").AddComponent<CanvasGroup>();
  auto& image = group.gameObject().AddComponent<engine::Image>();
  group.SetAlpha(1.5f);
  image.SetFillAmount(2);
  EXPECT_EQ(group.alpha(), 1);
  EXPECT_EQ(image.fillAmount(), 1);
  group.SetAlpha(-1);
  image.SetFillAmount(-1);
  EXPECT_EQ(group.alpha(), 0);
  EXPECT_EQ(image.fillAmount(), 0);
}

}  // namespace
