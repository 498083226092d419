#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "game/data/Content.h"

namespace {

using game::Content;
using game::ContentError;

class ContentTest : public data_test::ContentFolderTest {
 protected:
  void SetUp() override { CopyShipped(); }
  std::string LoadError() { return ErrorOf([&] { Content::Load(dir); }); }
};

TEST_F(ContentTest, ShippedContentIsValid) {
  auto c = Content::Load(Content::DefaultFolder());
  EXPECT_GE(c.levels.size(), 30u);
  EXPECT_EQ(c.bonusLevels.size(), 5u);
}

TEST_F(ContentTest, ProblemsAreStartUpErrorsNamingTheFile) {
  const std::string bonus =
      R"("bonusLevels":[{"name":"B0","mapType":"Green","difficulty":"EASY","levelType":"BONUS_KAIJU"}])";
  std::string five = R"({"levels":[)";
  for (int i = 0; i < 5; ++i)
    five += std::string(i ? "," : "") + R"({"name":"L)" + std::to_string(i) +
            R"(","mapType":"Green","difficulty":"EASY","levelType":"NORMAL"})";
  struct Case {
    const char* file;
    std::string text;
    const char* says;
  } cases[] = {
      {"levels.json", five + "]," + bonus + "}", "at least 6"},
      {"levels.json", five + R"(,{"name":"L9","mapType":"Green","difficulty":"EASY","levelType":"NORMAL"}],)" + bonus + "}",
       "no template for the map Sand"},
      {"levels.json", R"({"levels":[{"name":"x","mapType":"Moon"}]})", "'mapType' = \"Moon\" is not a known value"},
      {"economy.json", R"({"maxGemReward":1})", "'maxDollarReward' is missing"},
      {"economy.json", "{nope", "not valid JSON"},
      {"board.json", R"({"saveKey":"S","maxRepeatCount":2,"cellSize":1,"cells":[{"x":0,"z":0,"state":"Empty"}]})",
       "exactly one cell must start with the player's vehicle squad"},
      {"links.json", R"j({"privacyPolicy":"javascript:alert(1)"})j", "must be an http or https link"},
      {"sounds.json", R"({"clips":[],"sounds":[{"soundName":"a","clip":"b","volume":0.5,"pitch":1}]})",
       "no clip named 'b'"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // A save key that would lead out of the data folder.
  const std::string board = testing_support::ReadRaw(Content::DefaultFolder() / "board.json");
  for (const char* key : {"../escape", "/tmp/abs", "sub/dir", "..", ".hidden"}) {
    std::string text = board;
    const auto at = text.find("\"saveKey\"");
    const auto valueStart = text.find('"', text.find(':', at)) + 1;
    text.replace(valueStart, text.find('"', valueStart) - valueStart, key);
    all.push_back({"board.json", text, "must be a plain file name"});
  }
  {
    // The board's puff needs a pool to come from.
    std::string text = board;
    const std::string pool = "\"pool\": \"Spawn Puff\"";
    text.replace(text.find(pool), pool.size(), "\"pool\": \"\"");
    all.push_back({"board.json", text, "spawnFx: 'pool' must be a text"});
  }
  for (const auto& c : all) {
    TearDown();
    SetUp();
    Write(c.file, c.text);
    std::string err = LoadError();
    EXPECT_NE(err.find(c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

}  // namespace
