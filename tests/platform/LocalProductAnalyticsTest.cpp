#include "platform/LocalProductAnalytics.h"

#include <gtest/gtest.h>

#include "tests/engine/storage/TempDataFolder.h"

namespace {

class LocalProductAnalyticsTest : public testsupport::TempDataFolderTest {};

// The file is a stream of events: earlier lines, even from another run, stay.
TEST_F(LocalProductAnalyticsTest, AppendsOneLinePerEvent) {
  testsupport::WriteRaw(folder / "product_analytics.jsonl", "{\"event\":\"earlier\"}\n");
  platform::LocalProductAnalytics analytics;
  analytics.SendEvent("playtime", {{"time", 60}}, false);
  analytics.SendEvent("level_start", nullptr, true);
  EXPECT_EQ(testsupport::ReadRaw(folder / "product_analytics.jsonl"),
            "{\"event\":\"earlier\"}\n"
            R"({"event":"playtime","params":{"time":60},"flush":false})"
            "\n"
            R"({"event":"level_start","params":{},"flush":true})"
            "\n");
}

}  // namespace
