// The log file: lines are appended to a regular file in the data folder; a
// log path that is anything else, or a log that stops taking lines, is one
// error line and the game goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/log/Debug.h"
#include "support/TempDataFolder.h"

namespace {

class DebugFile : public testing_support::TempDataFolderTest {
 protected:
  void TearDown() override {
    engine::Debug::SetFile("");
    TempDataFolderTest::TearDown();
  }
};

TEST_F(DebugFile, LinesAreAppendedToARegularFile) {
  const auto log = folder / "log.txt";
  testing_support::WriteRaw(log, "earlier\n");
  engine::Debug::SetFile(log.string());
  engine::Debug::Log("one");
  engine::Debug::LogError("two");
  EXPECT_EQ(testing_support::ReadRaw(log), "earlier\none\nerror: two\n");
}

TEST_F(DebugFile, ALogPathThatIsNoRegularFileIsOneErrorLine) {
  const auto outside = testing_support::UniqueTempFolder();
  std::filesystem::create_directories(outside);
  testing_support::WriteRaw(outside / "kept", "kept\n");
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is not a regular file"},
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p); }, "it is not a regular file"},
      {"a link out of the folder", [&](const auto& p) { std::filesystem::create_symlink(outside / "kept", p); },
       "it is a link"},
      {"in a folder that is not there", [](const auto&) {}, "cannot open it"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto log = folder / ("log" + std::to_string(n++));
    if (std::string(c.what) == "in a folder that is not there") log = folder / "none" / "log.txt";
    c.make(log);
    engine::ScopedLogCapture cap;
    engine::Debug::SetFile(log.string());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.Contains("Could not open the log file " + log.string() + ": " + c.says, engine::LogLevel::Error));
    engine::Debug::Log("goes on");
    EXPECT_EQ(cap.lines().size(), 2u);
    EXPECT_EQ(testing_support::ReadRaw(outside / "kept"), "kept\n");
  }
  std::filesystem::remove_all(outside);
}

// Under a file-size limit (as on a full disk) the log says once that it
// stopped, instead of the process dying of the signal.
TEST_F(DebugFile, ALogThatStopsTakingLinesSaysSoOnce) {
  const auto log = folder / "log.txt";
  engine::Debug::SetFile(log.string());
  engine::ScopedLogCapture cap;
  {
    testing_support::ScopedFileSizeLimit limit(10);
    engine::Debug::Log("a line longer than the limit");
    engine::Debug::Log("and another");
  }
  int errors = 0;
  for (const auto& line : cap.lines()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(cap.Contains("Could not write the log file " + log.string(), engine::LogLevel::Error));
  engine::Debug::Log("after");
  EXPECT_EQ(testing_support::ReadRaw(log).find("after"), std::string::npos);
}

}  // namespace
