#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationWorld.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildInput;
using engine::NavMeshCache;
using engine::NavigationWorld;
using engine::Vector3;

NavMeshBuildInput Field(float wallX = 0) {
  NavMeshBuildInput in;
  in.ground.push_back({Vector3(0, -0.5f, 0), Vector3(30, 1, 30), 0});
  in.obstacles.push_back({Vector3(wallX, 1, 0), Vector3(8, 2, 1), 0});
  return in;
}

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each start is a new engine (its in-memory meshes gone) over the same cache folder.
class NavMeshCacheTest : public testing_support::EngineTest {
 protected:
  NavMeshCacheTest() : folder(testing_support::UniqueTempFolder()) {
    std::filesystem::create_directories(folder);
    NavMeshCache::SetFolder(folder / "cache");
  }
  ~NavMeshCacheTest() override {
    eng.reset();
    NavMeshCache::SetFolder({});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void Restart() {
    eng.reset();
    eng = std::make_unique<engine::Engine>();
  }
  NavigationWorld& World() { return *NavigationWorld::Current(); }
  // The corners of a walk around the wall, the mesh's answer to compare.
  std::vector<Vector3> Walk() {
    std::vector<Vector3> corners;
    EXPECT_TRUE(NavMesh::FindPath(Vector3(0, 0, -6), Vector3(0, 0, 6), corners));
    return corners;
  }
  std::filesystem::path File() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder / "cache")) files.push_back(e.path());
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? std::filesystem::path() : files.front();
  }
  std::filesystem::path folder;
};

TEST_F(NavMeshCacheTest, AMeshBuiltOnceIsReadBackAtTheNextStartAndGuidesTheSame) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  EXPECT_EQ(World().meshesBuilt(), 1u);
  const std::vector<Vector3> built = Walk();
  ASSERT_GT(built.size(), 2u) << "the walk goes around the wall";
  const std::filesystem::path file = File();
  Restart();
  ASSERT_TRUE(NavMesh::Build(Field()));
  EXPECT_EQ(World().meshesBuilt(), 0u);
  EXPECT_EQ(World().meshesLoaded(), 1u);
  EXPECT_EQ(Walk(), built);
  // Another layout is another mesh, built and saved beside the first.
  ASSERT_TRUE(NavMesh::Build(Field(3)));
  EXPECT_EQ(World().meshesBuilt(), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "cache"), {}), 2);
}

// A saved mesh that is missing, for another key or damaged is built again and
// saved over, never used.
TEST_F(NavMeshCacheTest, AMissingStaleOrDamagedFileIsBuiltAgain) {
  ASSERT_TRUE(NavMesh::Build(Field()));
  const std::vector<Vector3> built = Walk();
  const std::filesystem::path file = File();
  const std::string good = Bytes(file);
  // Another layout's file, whole and checked, for the stale case.
  ASSERT_TRUE(NavMesh::Build(Field(3)));
  std::string other;
  for (const auto& e : std::filesystem::directory_iterator(folder / "cache"))
    if (e.path() != file) other = Bytes(e.path());
  ASSERT_FALSE(other.empty());
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"damaged: a folder in its place", [&] { std::filesystem::remove(file); std::filesystem::create_directory(file); }},
      {"missing", [&] { std::filesystem::remove(file); }},
      {"stale: another layout's mesh in its place", [&] { Write(file, other); }},
      {"damaged: a byte of the mesh", [&] { std::string b = good; b[b.size() - 40] ^= 0x10; Write(file, b); }},
      {"damaged: a byte of the key", [&] { std::string b = good; b[30] ^= 0x01; Write(file, b); }},
      {"damaged: cut short", [&] { Write(file, good.substr(0, good.size() - 9)); }},
      {"damaged: empty", [&] { Write(file, ""); }},
  };
  for (const Case& c : cases) {
    c.spoil();
    Restart();
    ASSERT_TRUE(NavMesh::Build(Field())) << c.what;
    EXPECT_EQ(World().meshesBuilt(), 1u) << c.what;
    EXPECT_EQ(World().meshesLoaded(), 0u) << c.what;
    EXPECT_EQ(Walk(), built) << c.what;
    if (std::filesystem::is_directory(file)) {
      std::filesystem::remove(file);
      continue;
    }
    EXPECT_EQ(Bytes(file), good) << c.what << ": saved over";
  }
  Restart();
  ASSERT_TRUE(NavMesh::Build(Field()));
  EXPECT_EQ(World().meshesLoaded(), 1u) << "whole again";
}

// A folder that cannot take the file costs one log line; the mesh is built.
TEST_F(NavMeshCacheTest, AnUnwritableFolderIsOneLogLineAndNoFailure) {
  Write(folder / "plain", "a file");
  NavMeshCache::SetFolder(folder / "plain" / "cache");
  ASSERT_TRUE(NavMesh::Build(Field()));
  ASSERT_TRUE(NavMesh::Build(Field(3)));
  EXPECT_EQ(World().meshesBuilt(), 2u);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const engine::LogLine& l) { return l.text.find("Navigation mesh not saved") != std::string::npos; }),
            1);
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
  EXPECT_GT(Walk().size(), 2u);
}

// The cache's place: $XDG_CACHE_HOME/squadforge, else ~/.cache/squadforge.
TEST(NavMeshCacheFolder, FollowsTheEnvironment) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
  setenv("XDG_CACHE_HOME", "/x/cache", 1);
  setenv("HOME", "/h", 1);
  EXPECT_EQ(NavMeshCache::DefaultFolder(), std::filesystem::path("/x/cache/squadforge"));
  setenv("XDG_CACHE_HOME", "relative", 1);
  EXPECT_EQ(NavMeshCache::DefaultFolder(), std::filesystem::path("/h/.cache/squadforge"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(NavMeshCache::DefaultFolder(), std::filesystem::path("/h/.cache/squadforge"));
  unsetenv("HOME");
  EXPECT_EQ(NavMeshCache::DefaultFolder(), std::filesystem::path());
  if (xdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
