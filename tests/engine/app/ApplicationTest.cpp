#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace {

using engine::Application;

// Each test's own engine keeps the link mode and the links, headless with none at first.
class Links : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();
  engine::ScopedLogCapture log;
};

TEST_F(Links, HttpAndHttpsLinksAreRecordedInAHeadlessRun) {
  const std::string accepted[] = {
      "http://example.com",
      "https://example.com/privacy",
      "HTTPS://Example.com/a?b=c#d",
      "HtTp://host:8080/path",
      "https://example.com/with%20space",
  };
  for (const auto& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
  EXPECT_EQ(Application::OpenedLinks(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  EXPECT_TRUE(log.Contains("https://example.com/privacy", engine::LogLevel::Info));
}

TEST_F(Links, EachEngineStartsHeadlessWithNoLinks) {
  EXPECT_TRUE(Application::OpenURL("https://example.com"));
  Application::SetHeadless(false);
  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_TRUE(Application::headless());
  EXPECT_TRUE(Application::OpenedLinks().empty());
}

TEST_F(Links, EverythingElseIsRefusedWithAnErrorAndNeverRecorded) {
  // Two entries depend on how literals are read. The one with a NUL passes its length, 20
  // characters of URL plus NUL and x, because a plain literal would end at the NUL. The \x01
  // literal is split because the following "a" would otherwise be read as another hex digit.
  const std::string refused[] = {
      "",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "JavaScript://example.com/%0Aalert(1)",
      "data:text/html,hi",
      "mailto:someone@example.com",
      "ftp://example.com",
      "/relative/path",
      "example.com",
      "https:example.com",
      "http:/example.com",
      "https://",
      "https:///etc/passwd",
      "https://?q",
      " https://example.com",
      "https://example.com ",
      "https://exa mple.com",
      "https://example.com\n",
      "https://example.com\tx",
      std::string("https://example.com/\0x", 22),
      "https://ex\x01" "ample.com",
      "https://example.com\x7f",
      "https://ex\xC3\xA4mple.com",
      "https://example.com/" + std::string(9000, 'a'),
  };
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    // The count taken here lets the test demand exactly one new line per refusal, so back() is
    // sure to be this link's line.
    std::size_t before = log.lines().size();
    EXPECT_FALSE(Application::OpenURL(url));
    ASSERT_EQ(log.lines().size(), before + 1);
    const auto& line = log.lines().back();
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find("refused"), std::string::npos);
    // The link is escaped in the log, so it cannot forge log lines.
    EXPECT_EQ(line.text.find_first_of(std::string("\n\t\x01\x7f\0", 5)), std::string::npos);
  }
  EXPECT_TRUE(Application::OpenedLinks().empty());
}

// A stand-in desktop opener on PATH that writes down the arguments it got.
class DesktopLinks : public Links {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("sf-links-" + std::to_string(getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    {
      std::ofstream script(dir / "xdg-open");
      script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    Application::SetHeadless(false);
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  // What the opener wrote, once it has run (empty if it never does).
  std::string OpenerOutput() {
    const auto out = dir / "xdg-open.out";
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path dir;
  std::string oldPath;
};

TEST_F(DesktopLinks, TheLinkReachesTheOpenerAsOneArgumentWithNoShellInBetween) {
  const std::string url = "https://example.com/a;touch${IFS}x?q=$(id)&r='`id`'|s";
  EXPECT_TRUE(Application::OpenURL(url));
  // A count of 1 and an unchanged URL show that nothing split the link at ";" or "|" or expanded
  // ${IFS}, $(id) or the backquotes.
  EXPECT_EQ(OpenerOutput(), "1\n" + url + "\n");
  EXPECT_TRUE(Application::OpenedLinks().empty());
}

TEST_F(DesktopLinks, AMissingOpenerIsAnError) {
  setenv("PATH", "/nonexistent-squadforge-path", 1);
  EXPECT_FALSE(Application::OpenURL("https://example.com"));
  EXPECT_TRUE(log.Contains("could not start xdg-open", engine::LogLevel::Error));
}

}  // namespace
