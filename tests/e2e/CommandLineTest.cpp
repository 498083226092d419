#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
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

TEST(CommandLine, RunsHeadlessForTheGivenGameTimeAndSummarises) {
  auto dir = std::filesystem::temp_directory_path() / ("sf-cli-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Result r = RunGame("--data-dir " + dir.string() + " --seconds 1.5 --seed 7");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("s of game time"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  std::filesystem::remove_all(dir);
  EXPECT_EQ(RunGame("--version").status, 0);
}

}  // namespace
