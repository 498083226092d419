// Every save record read field by field: a field out of its range, of the
// wrong type or missing takes its default with a log line naming the file and
// the field, and the record's other fields are kept.  Whole files that are no
// record at all are set aside, and files that cannot be read or set aside are
// never written over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/board/ShopPrises.h"
#include "game/data/SlotStat.h"
#include "game/core/LevelSave.h"
#include "game/core/MoneyAndGems.h"
#include "game/core/Saver.h"
#include "game/progression/TrofySave.h"
#include "game/ui/ScreenFlow.h"
#include "game/ui/Settings.h"
#include "game/data/UpgradeRecords.h"
#include "support/TempDataFolder.h"

namespace {

using game::Saver;
using Json = nlohmann::ordered_json;

// Values no whole-number field takes: beyond int, not whole, not a number.
const std::vector<Json> NOT_AN_INT = {Json::parse("1e30"), Json::parse("2147483648"),
                                      Json::parse("99999999999999999999"), Json::parse("-2147483649"), 2.5, "7",
                                      true, nullptr, Json::array({1})};

struct FieldCase {
  const char* field;
  std::vector<Json> bad;
};

class RecordFieldsTest : public testing_support::TempDataFolderTest {
 protected:
  /// For each field and each bad value (and the field missing): the record
  /// `sample` with that one field spoiled loads as `sample` with the field
  /// taken from `defaults`.
  template <class T>
  void CheckFields(const T& sample, const T& defaults, const std::vector<FieldCase>& fields) {
    const Json good = Json::parse(engine::ToJson(sample));
    const Json fallback = Json::parse(engine::ToJson(defaults));
    for (const auto& f : fields) {
      std::vector<std::optional<Json>> values(f.bad.begin(), f.bad.end());
      values.push_back(std::nullopt);  // the key missing
      for (const auto& v : values) {
        SCOPED_TRACE(testing::Message() << f.field << " = " << (v ? v->dump() : "(missing)"));
        Json spoiled = good;
        if (v)
          spoiled[f.field] = *v;
        else
          spoiled.erase(f.field);
        testing_support::WriteRaw(folder / "R", spoiled.dump());
        engine::ScopedLogCapture cap;
        auto loaded = Saver::LoadRecord<T>("R", defaults);
        ASSERT_TRUE(loaded.has_value());
        Json expected = good;
        expected[f.field] = fallback[f.field];
        EXPECT_EQ(Json::parse(engine::ToJson(*loaded)), expected);
        EXPECT_TRUE(cap.Contains((folder / "R").string() + ": field '" + f.field + "'", engine::LogLevel::Warning));
        EXPECT_TRUE(engine::FileExists(folder / "R")) << "a record with a bad field is not set aside";
      }
    }
  }

  engine::Engine eng;  // the saver runs in one
};

TEST_F(RecordFieldsTest, EachRecordKeepsItsGoodFieldsAndDefaultsTheBadOne) {
  std::vector<Json> level = NOT_AN_INT;
  level.insert(level.end(), {0, -3});
  CheckFields(game::LevelSave{game::MapType::Snow, true, 16, 16}, game::LevelSave{},
              {{"bonusMapType", {5, -1, "Snow", 1.5}}, {"isBonusLevel", {1, "true", nullptr}}, {"level", level},
               {"map", level}});

  std::vector<Json> money = NOT_AN_INT;
  money.insert(money.end(), {-1, -2000000000});
  CheckFields(game::MoneyAndGems{800, 3}, game::MoneyAndGems{600, 1}, {{"dollarCount", money}, {"gemCount", money}});
  CheckFields(game::ShopPrises{300, 200}, game::ShopPrises{}, {{"_unitPrise", money}, {"_slotPrise", money}});

  CheckFields(game::TrofySave{game::UnitType::RPGman, game::UnitType::RPGman, 7, 5, false},
              game::TrofySave{game::UnitType::MachineGunner, game::UnitType::Rifleman, 0, 0, true},
              {{"currentUnit", {0, 14, 15, 99, "Tank"}},
               {"unitForBuy", {0, 14, 15, -1}},
               {"gemCount", {Json::parse("1e30"), "x"}},
               {"trofyGettedOnLevel", {-1, 2.5}},
               {"NewUnitIsReadyToBuy", {0, "false"}}});
  // Past what play reaches, where later sums over these would overflow.
  const Json pastLevels = game::MAX_LEVEL + 1;
  CheckFields(game::LevelSave{game::MapType::Snow, false, game::MAX_LEVEL, game::MAX_LEVEL}, game::LevelSave{},
              {{"level", {pastLevels, 2147483647}}, {"map", {pastLevels}}});
  CheckFields(game::TrofySave{game::UnitType::RPGman, game::UnitType::RPGman, 7, game::MAX_LEVEL, false},
              game::TrofySave{}, {{"trofyGettedOnLevel", {pastLevels, 2147483647}}});
  const int steps = game::UpgradeStats::MAX_STEPS;
  CheckFields(game::UpgradeStats{160, steps, 2, 2, steps}, game::UpgradeStats{10, 1, 0, 1, 0},
              {{"prise", {0, -1, 2.5}},
               {"level", {0, steps + 1, 2147483647}},
               {"subLevel", {-1, 4}},
               {"pointToTier", {0, 4}},
               {"upgradesCount", {-1, steps + 1, 2147483647}}});
  CheckFields(game::Tier{game::Tier::MAX_TIER}, game::Tier{}, {{"tier", {0, game::Tier::MAX_TIER + 1, 2147483647}}});
  CheckFields(game::SettingStats{true, true, true}, game::SettingStats{},
              {{"sound", {1, "yes"}}, {"vibration", {nullptr}}, {"isInitialized", {Json::object()}}});
  CheckFields(game::Fill{42.5f}, game::Fill{}, {{"fillAmount", {-1, 100.5, Json::parse("1e300"), "50"}}});
}

TEST_F(RecordFieldsTest, ListElementsTakeTheirOwnDefaultField) {
  testing_support::WriteRaw(folder / "Cells",
                        R"({"Items":[{"slotState":2,"unitType":7,"unitLevel":7},{"slotState":9,"unitType":7,"unitLevel":2}]})");
  engine::ScopedLogCapture cap;
  auto cells = Saver::Load<game::SlotStat>(
      "Cells", [](std::size_t i) { return game::SlotStat{game::SlotState::Locked, game::UnitType::Null, int(i)}; });
  ASSERT_TRUE(cells.has_value());
  EXPECT_EQ(*cells, (std::vector<game::SlotStat>{{game::SlotState::Busy, game::UnitType::Tank, 0},
                                                 {game::SlotState::Locked, game::UnitType::Tank, 2}}));
  EXPECT_TRUE(cap.Contains("field 'Items[0].unitLevel' = 7 is outside 0..6; using 0", engine::LogLevel::Warning));
  EXPECT_TRUE(cap.Contains("field 'Items[1].slotState' = 9 is not a known value", engine::LogLevel::Warning));
}

TEST_F(RecordFieldsTest, FilesThatAreNoRecordAreSetAsideAndReadAsMissing) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  const Case cases[] = {
      {"not JSON", [](const auto& p) { testing_support::WriteRaw(p, R"({"dollarCount":3)"); }},
      {"not an object", [](const auto& p) { testing_support::WriteRaw(p, "[800,3]"); }},
      {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }},
      {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"larger than the limit",
       [](const auto& p) { testing_support::WriteRaw(p, std::string(engine::MAX_RECORD_BYTES + 1, ' ') + "{}"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / "MoneyAndGems";
    std::filesystem::remove_all(path);
    std::filesystem::remove_all(path.string() + ".corrupt");
    c.make(path);
    engine::ScopedLogCapture cap;
    EXPECT_EQ(Saver::LoadRecord<game::MoneyAndGems>("MoneyAndGems"), std::nullopt);
    EXPECT_TRUE(cap.Contains(path.string() + " is damaged", engine::LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path.string() + ".corrupt"));
    // The next save writes a regular record again.
    Saver::Save(game::MoneyAndGems{5, 0}, "MoneyAndGems");
    EXPECT_EQ(Saver::LoadRecord<game::MoneyAndGems>("MoneyAndGems")->dollarCount, 5);
  }
  // An empty object is a record with every field missing: each is logged.
  testing_support::WriteRaw(folder / "Level", "{}");
  engine::ScopedLogCapture cap;
  EXPECT_EQ(engine::ToJson(Saver::LoadRecord<game::LevelSave>("Level").value()), engine::ToJson(game::LevelSave{}));
  for (const char* field : {"bonusMapType", "isBonusLevel", "level", "map"})
    EXPECT_TRUE(cap.Contains(std::string("field '") + field + "' is missing", engine::LogLevel::Warning)) << field;
}

TEST_F(RecordFieldsTest, ARecordThatCannotBeReadOrSetAsideIsNeverWrittenOver) {
  // Unreadable: a link that loops (root reads any file, so permissions cannot show it here).
  const auto looped = folder / "MoneyAndGems";
  std::filesystem::create_symlink(looped, looped);
  // Damaged, but every name it could be set aside as is taken by a folder that cannot be replaced.
  const auto stuck = folder / "ShopPrises";
  testing_support::WriteRaw(stuck, "{oops");
  std::filesystem::create_directories(folder / "ShopPrises.corrupt" / "full");
  for (int copy = 1; copy <= 9; ++copy)
    std::filesystem::create_directories(folder / ("ShopPrises.corrupt." + std::to_string(copy)) / "full");

  engine::ScopedLogCapture cap;
  EXPECT_EQ(Saver::LoadRecord<game::MoneyAndGems>("MoneyAndGems"), std::nullopt);
  EXPECT_EQ(Saver::LoadRecord<game::ShopPrises>("ShopPrises"), std::nullopt);
  EXPECT_TRUE(cap.Contains(looped.string() + " cannot be read", engine::LogLevel::Error));
  EXPECT_TRUE(cap.Contains(stuck.string() + " is damaged ", engine::LogLevel::Error));
  EXPECT_TRUE(cap.Contains("could not be set aside", engine::LogLevel::Error));

  Saver::Save(game::MoneyAndGems{600, 0}, "MoneyAndGems");
  Saver::Save(game::ShopPrises{}, "ShopPrises");
  EXPECT_TRUE(std::filesystem::is_symlink(looped));
  EXPECT_EQ(testing_support::ReadRaw(stuck), "{oops");
  EXPECT_TRUE(cap.Contains("Not writing " + stuck.string(), engine::LogLevel::Error));
}

}  // namespace
