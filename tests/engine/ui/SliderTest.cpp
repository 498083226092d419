/*
 * Drives a slider from 0 to 10 and records each notification, so the tests check both the stored
 * value and who was told. Values are clamped, then optionally rounded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

class SliderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Set before subscribing, so the set-up cannot add to the record.
    slider.SetMaxValue(10);
    slider.onValueChanged.Subscribe([this](float v) { notified.push_back(v); });
  }
  engine::Slider& slider = Make("slider").AddComponent<engine::Slider>();
  std::vector<float> notified;
};

TEST_F(SliderTest, ClampsAndNotifiesOnlyWhenTheValueChanges) {
  slider.SetValue(5);
  slider.SetValue(5);
  slider.SetValue(15);
  EXPECT_EQ(slider.value(), 10);
  slider.SetValue(-3);
  slider.SetValueWithoutNotify(7);
  EXPECT_EQ(slider.value(), 7);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.7f);
  slider.SetMaxValue(4);  // the value follows the bound
  EXPECT_EQ(slider.value(), 4);
  // The repeated 5 and the silent 7 are absent; 15 arrives as 10 and -3 as 0.
  EXPECT_EQ(notified, (std::vector<float>{5, 10, 0, 4}));
}

TEST_F(SliderTest, WholeNumbersRound) {
  slider.SetWholeNumbers(true);
  slider.SetValue(3.4f);
  EXPECT_EQ(slider.value(), 3);
  slider.SetValue(3.6f);
  EXPECT_EQ(slider.value(), 4);
  // 0.27 * 10 = 2.7, which rounds to 3.
  slider.SetNormalizedValue(0.27f);
  EXPECT_EQ(slider.value(), 3);
  EXPECT_EQ(notified, (std::vector<float>{3, 4, 3}));
}

}  // namespace
