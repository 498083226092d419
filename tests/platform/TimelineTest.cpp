#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ScriptedAdMediation.h"

namespace {

// What a run fires: the entries due by then (at that time too), in the order
// they were set; one set while firing waits for the next run.
TEST(TimelineTest, ARunFiresWhatIsDueByThenAndLeavesTheRest) {
  platform::Timeline timeline;
  std::vector<std::string> fired;
  timeline.At(2.0, [&] { fired.push_back("later"); });
  timeline.At(1.0, [&] {
    fired.push_back("now");
    timeline.At(0.5, [&] { fired.push_back("set while firing"); });
  });
  timeline.At(0.5, [&] { fired.push_back("earlier"); });

  timeline.Run(0.9);
  EXPECT_EQ(fired, (std::vector<std::string>{"earlier"}));
  timeline.Run(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"earlier", "now"}));
  timeline.Run(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"earlier", "now", "set while firing"}));
  EXPECT_FALSE(timeline.Empty());
  timeline.Run(2.0);
  EXPECT_EQ(fired.back(), "later");
  EXPECT_TRUE(timeline.Empty());
}

}  // namespace
