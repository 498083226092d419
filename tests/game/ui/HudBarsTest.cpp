// The bar riding on the player's vehicle follows the health its fighter
// announces.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/ui/HealthSource.h"
#include "game/ui/HudBars.h"
#include "support/EngineFixture.h"

namespace {

struct Announcer : engine::Component, game::HealthSource {
  engine::Event<int> health;
  engine::Event<int>& HealthAnnouncements() override { return health; }
};

class PlayerBarTest : public testing_support::EngineTest {};

TEST_F(PlayerBarTest, TheBarRefillsFromTheNearestHealthSourceAboveIt) {
  auto& outer = Make("Outer");
  Announcer& far = outer.AddComponent<Announcer>();
  auto& vehicle = outer.CreateChild("Vehicle");
  Announcer& near = vehicle.AddComponent<Announcer>();
  auto& holder = vehicle.CreateChild("Bar");
  engine::Slider& slider = holder.CreateChild("Slider").AddComponent<engine::Slider>();
  game::PlayerBar& bar = holder.AddComponent<game::PlayerBar>();
  InjectAll();
  Frame();
  ASSERT_EQ(bar.GetSlider(), &slider);
  near.health(40);
  EXPECT_EQ(slider.maxValue(), 40);
  EXPECT_EQ(slider.value(), 40);
  far.health(7);  // a source further up is not the bar's fighter
  EXPECT_EQ(slider.maxValue(), 40);
}

TEST_F(PlayerBarTest, ABarWithNoSourceAboveItStaysAsItIs) {
  auto& holder = Make("Bar");
  engine::Slider& slider = holder.CreateChild("Slider").AddComponent<engine::Slider>();
  holder.AddComponent<game::PlayerBar>();
  Announcer& beside = Make("Beside").AddComponent<Announcer>();
  InjectAll();
  Frame();
  const float before = slider.maxValue();
  beside.health(40);
  EXPECT_EQ(slider.maxValue(), before);
}

}  // namespace
