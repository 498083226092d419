#include <gtest/gtest.h>

#include "support/TempDataFolder.h"
#include "game/core/LevelManager.h"
#include "game/core/Saver.h"
#include "support/GameFixture.h"

namespace {

using game::LevelManager;
using game::LevelSave;
using game::MapType;

class LevelManagerTest : public testing_support::GameTest {
 protected:
  LevelManager& Manager() {
    if (!LevelManager::Instance()) LoadGameScene();
    return *LevelManager::Instance();
  }
  std::string RecordText() { return testing_support::ReadRaw(folder / "Level"); }
  void WriteRecord(const LevelSave& s) { game::Saver::Save(s, "Level"); }
};

TEST_F(LevelManagerTest, FirstRunStartsOnTemplateOneAndWritesNothingUntilTheFirstChange) {
  auto& m = Manager();
  EXPECT_EQ(m.GetLevel(), 1);
  EXPECT_EQ(m.CurrentLevel()->gameObject().name(), "Level_01");
  EXPECT_FALSE(std::filesystem::exists(folder / "Level"));
  m.IncreaseLevel();
  EXPECT_EQ(RecordText(), R"({"bonusMapType":0,"isBonusLevel":false,"level":2,"map":2})");
}

TEST_F(LevelManagerTest, PlayOrderLoopsFromTheSixthTemplateWhileTheLevelKeepsCounting) {
  auto& m = Manager();
  ASSERT_EQ(m.levels.size(), 30u);
  std::vector<int> maps;
  // The first 30 levels play the template of their own number, then the 25 templates from 6 to 30
  // repeat: level 31 plays 6 and level 36 plays 11.
  for (int i = 0; i < 36; ++i) {
    maps.push_back(m.GetLevelSave().map);
    m.IncreaseLevel();
  }
  EXPECT_EQ(maps[29], 30);
  EXPECT_EQ(maps[30], 6);
  EXPECT_EQ(maps[35], 11);
  EXPECT_EQ(m.GetLevelSave().level, 37);
}

// The counter stops at the top of the record's range, so it never writes a
// level the next start would refuse.
TEST_F(LevelManagerTest, TheLevelCounterStopsAtTheTopOfItsRange) {
  WriteRecord(LevelSave{MapType::Green, false, game::MAX_LEVEL, 30});
  auto& m = Manager();
  ASSERT_EQ(m.GetLevel(), game::MAX_LEVEL);
  m.IncreaseLevel();
  EXPECT_EQ(m.GetLevel(), game::MAX_LEVEL);
  EXPECT_EQ(game::Saver::LoadRecord<LevelSave>("Level")->level, game::MAX_LEVEL);
}

TEST_F(LevelManagerTest, KaijuQuestionCountsThroughTheTemplatesFromTheFirst) {
  auto& m = Manager();
  // Level 31 plays template 6 but the question answers for template 1.
  EXPECT_FALSE(m.IsKaijuLevel(31));
  EXPECT_TRUE(m.IsKaijuLevel(9));
  EXPECT_TRUE(m.IsKaijuLevel(39));
  EXPECT_FALSE(m.IsKaijuLevel(0));
}

TEST_F(LevelManagerTest, AcceptedBonusOfferPlaysTheBonusTemplateOfTheMiniBossMap) {
  WriteRecord({MapType::Green, false, 15, 15});  // a mini-boss level on the snow map
  auto& m = Manager();
  ASSERT_TRUE(m.IsMiniBossLevel());
  m.IncreaseLevel();
  // The level has already gone up to 16, yet the map type stored is 2, Snow, that of the mini-boss
  // level 15 just left.
  m.SetBonusLevelToNext(true);
  EXPECT_EQ(RecordText(), R"({"bonusMapType":2,"isBonusLevel":true,"level":16,"map":16})");
  m.LoadLevel(false);
  Frame();
  auto& again = *LevelManager::Instance();
  EXPECT_TRUE(again.IsBonusLevel());
  EXPECT_EQ(again.CurrentLevel()->mapType, MapType::Snow);
  again.IncreaseLevel();  // the flag stays until the won bonus level clears it
  EXPECT_TRUE(again.GetLevelSave().isBonusLevel);
  EXPECT_EQ(again.GetLevelSave().bonusMapType, MapType::Green);
}

TEST_F(LevelManagerTest, ChosenLevelRewritesTheRecordAndReloads) {
  auto& m = Manager();
  m.LoadNeededLevel(12);
  EXPECT_EQ(RecordText(), R"({"bonusMapType":0,"isBonusLevel":false,"level":12,"map":12})");
  Frame();
  EXPECT_EQ(LevelManager::Instance()->CurrentLevel()->gameObject().name(), "Level_12");
}

TEST_F(LevelManagerTest, DamagedRecordIsClampedIntoTheTemplates) {
  LevelSave bad{static_cast<MapType>(42), true, 3, 99};
  WriteRecord(bad);
  auto& m = Manager();
  EXPECT_EQ(m.GetLevelSave().map, 30);
  EXPECT_EQ(m.CurrentLevel()->mapType, MapType::Mars);  // bonus map clamped to the last
  EXPECT_TRUE(log.Contains("map 99 is outside", engine::LogLevel::Warning));
}

// The bonus flag is only set by the offer after a mini-boss level; anywhere
// else it would send every start to a bonus level the record cannot leave.
TEST_F(LevelManagerTest, TheBonusFlagHoldsOnlyRightAfterAMiniBossLevel) {
  // Maps 6, 16 and 26 come straight after the mini-boss maps 5, 15 and 25.
  struct Case {
    int map;
    bool kept;
  } cases[] = {{6, true}, {16, true}, {26, true}, {1, false}, {4, false}, {7, false}, {30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    WriteRecord({MapType::Sand, true, c.map, c.map});
    engine::ScopedLogCapture cap;
    LoadGameScene();
    auto& m = *LevelManager::Instance();
    EXPECT_EQ(m.GetLevelSave().isBonusLevel, c.kept);
    EXPECT_EQ(m.IsBonusLevel(), c.kept);
    EXPECT_EQ(cap.Contains("follows no mini-boss level", engine::LogLevel::Warning), !c.kept);
  }
}

// A chosen level is written as the record the next start reads unchanged.
TEST_F(LevelManagerTest, AChosenLevelBeyondTheTemplatesIsWrittenOnThePlayOrder) {
  // Beyond 30 the map is 6 + (level - 31) % 25: level 55 gives 6 + 24 = 30 and level 56 starts
  // again at 6. A level below 1 becomes 1.
  const std::pair<int, const char*> cases[] = {
      {31, R"({"bonusMapType":0,"isBonusLevel":false,"level":31,"map":6})"},
      {56, R"({"bonusMapType":0,"isBonusLevel":false,"level":56,"map":6})"},
      {55, R"({"bonusMapType":0,"isBonusLevel":false,"level":55,"map":30})"},
      {-4, R"({"bonusMapType":0,"isBonusLevel":false,"level":1,"map":1})"},
  };
  for (const auto& [level, text] : cases) {
    Manager().LoadNeededLevel(level);
    EXPECT_EQ(RecordText(), text);
    Frame();
    engine::ScopedLogCapture cap;
    LoadGameScene();
    EXPECT_FALSE(cap.Contains("Level record", engine::LogLevel::Warning)) << level;
  }
}

TEST_F(LevelManagerTest, RestartWithoutALeavingGateStillReloads) {
  auto& m = Manager();
  engine::Ref<LevelManager> first(&m);
  m.TryRestart();
  Frame();
  EXPECT_FALSE(first);
  ASSERT_NE(LevelManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("No level leaving gate", engine::LogLevel::Error));
}

}  // namespace
