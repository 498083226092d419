#include "platform/LocalProductAnalytics.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "engine/log/Debug.h"
#include "engine/storage/FileIO.h"

#include "support/TempDataFolder.h"

namespace {

class LocalProductAnalyticsTest : public testing_support::TempDataFolderTest {};

// The file is a stream of events: earlier lines, even from another run, stay.
TEST_F(LocalProductAnalyticsTest, AppendsOneLinePerEvent) {
  testing_support::WriteRaw(folder / "product_analytics.jsonl", "{\"event\":\"earlier\"}\n");
  platform::LocalProductAnalytics analytics;
  analytics.SendEvent("playtime", R"({"time":60})", false);
  analytics.SendEvent("level_start", "", true);
  // Parameters that are not JSON are kept as their text, never thrown.
  analytics.SendEvent("odd", "{\"time\":", false);
  EXPECT_EQ(testing_support::ReadRaw(folder / "product_analytics.jsonl"),
            "{\"event\":\"earlier\"}\n"
            R"({"event":"playtime","params":{"time":60},"flush":false})"
            "\n"
            R"({"event":"level_start","params":{},"flush":true})"
            "\n"
            R"({"event":"odd","params":"{\"time\":","flush":false})"
            "\n");
}

// A run killed mid-append leaves part of a line: the next run cuts it off
// before its first event, and never glues an event onto it.
TEST_F(LocalProductAnalyticsTest, ATornLastLineIsCutOffBeforeTheNextEvent) {
  const auto file = folder / "product_analytics.jsonl";
  for (const std::string& torn : {std::string("{\"event\":\"tor"), std::string(5000, 'x')}) {
    testing_support::WriteRaw(file, "{\"event\":\"earlier\"}\n" + torn);
    platform::LocalProductAnalytics analytics;
    analytics.SendEvent("rate_us", "null", false);
    EXPECT_EQ(testing_support::ReadRaw(file),
              "{\"event\":\"earlier\"}\n"
              R"({"event":"rate_us","params":{},"flush":false})"
              "\n");
  }
  testing_support::WriteRaw(file, "no line break at all");
  EXPECT_TRUE(engine::RepairTornLastLine(file));
  EXPECT_EQ(testing_support::ReadRaw(file), "");
  EXPECT_FALSE(engine::RepairTornLastLine(file));
}

// A write the disk takes only part of (here a file-size limit, as a full disk
// would) is cut back off, so the file still ends on a whole line.
TEST_F(LocalProductAnalyticsTest, AShortAppendIsCutBackOff) {
  const auto file = folder / "product_analytics.jsonl";
  const std::string earlier = "{\"event\":\"earlier\"}\n";
  testing_support::WriteRaw(file, earlier);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = earlier.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  engine::ScopedLogCapture cap;
  const bool appended = engine::AppendWhole(file, std::string(60, 'y') + "\n");
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(appended);
  EXPECT_EQ(testing_support::ReadRaw(file), earlier);
  EXPECT_TRUE(cap.Contains(file.string(), engine::LogLevel::Error));
}

}  // namespace
