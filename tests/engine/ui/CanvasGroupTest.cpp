/*
 * Builds small object trees and checks how nested CanvasGroups and an Image settle the final alpha
 * and whether rays hit. Alpha multiplies on the way down, while rays follow separate flags. Alpha
 * and fill amount are held to 0..1.
 */
#include <gtest/gtest.h>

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
