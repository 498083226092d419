#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
  int status;
  std::string out;
};

Result RunGame(const std::string& args) {
  std::string cmd = std::string(SQUADFORGE_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(CommandLine, BadOptionsAreOneLineErrorsWithStatusTwo) {
  for (const char* args : {"--bogus", "--seconds abc", "--seconds -1", "--seed x"}) {
    Result r = RunGame(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out.rfind("squadforge: error: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  }
}

TEST(CommandLine, FirstRunWaitsOnTheTermsOrAcceptsThemAndStartsLevelOne) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string data = " --data-dir " + dir.string();
  Result waiting = RunGame(data + " --seconds 3 --wait-on-terms");
  EXPECT_EQ(waiting.status, 0) << waiting.out;
  EXPECT_NE(waiting.out.find("scene 'Loader'"), std::string::npos) << waiting.out;

  Result r = RunGame(data + " --seconds 5 --seed 7");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene 'Game', level 1, state PrepareToBattle, window PrepareToBattle"), std::string::npos)
      << r.out;
  std::ifstream events(dir / "product_analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(events, line));
  EXPECT_EQ(line.rfind(R"({"event":"level_start","params":{"level_number":1,"level_name":"01_Green")", 0), 0u) << line;
  EXPECT_FALSE(std::getline(events, line)) << "one event only";
  std::filesystem::remove_all(dir);
  EXPECT_EQ(RunGame("--version").status, 0);
}

TEST(CommandLine, PlaysLevelsThroughTheInputPathAndReplaysWithTheSameSeed) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-play-" + std::to_string(::getpid()));
  auto play = [&] {
    std::filesystem::remove_all(dir);
    return RunGame(" --data-dir " + dir.string() + " --levels 2 --seed 5");
  };
  Result first = play();
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("level 1, type NORMAL, result won, reward 300"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("level 2, type NORMAL, result won, reward 400"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("2 levels played, 2 won"), std::string::npos) << first.out;
  Result second = play();
  EXPECT_EQ(second.out, first.out);
  std::filesystem::remove_all(dir);
}

}  // namespace
