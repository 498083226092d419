#include "game/core/Saver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/log/Debug.h"
#include "game/core/JsonHelper.h"
#include "support/LevelRecord.h"
#include "support/TempDataFolder.h"

namespace {

using game::Saver;

using testing_support::LevelRecord;
using testing_support::MapType;

SF_ENUM(Unit, Scout = 0, Rifleman = 1, Grenadier = 2, Tank = 7)

class SaverTest : public testing_support::TempDataFolderTest {
 protected:
  std::string PathOf(const std::string& name) const { return (folder / name).string(); }

  std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>();  // keeps savePath
};

TEST_F(SaverTest, TheTwoFamiliesWriteDifferentFilesAndReadOnlyTheirOwn) {
  Saver::Save(LevelRecord{MapType::Desert, true, 4, 2}, "Level");
  Saver::SaveToJson(LevelRecord{MapType::Plains, false, 9, 1}, "Level");

  EXPECT_EQ(testing_support::ReadRaw(folder / "Level"), R"({"bonusMapType":1,"isBonusLevel":true,"level":4,"map":2})");
  EXPECT_EQ(testing_support::ReadRaw(folder / "Level.json"),
            R"({"bonusMapType":0,"isBonusLevel":false,"level":9,"map":1})");
  EXPECT_EQ(Saver::LoadRecord<LevelRecord>("Level"), (LevelRecord{MapType::Desert, true, 4, 2}));
  EXPECT_EQ(Saver::TryLoadFromJson<LevelRecord>("Level").level, 9);

  std::filesystem::remove(folder / "Level.json");
  EXPECT_EQ(Saver::TryLoadFromJson<LevelRecord>("Level"), LevelRecord{});
  EXPECT_TRUE(Saver::IsFileExists("Level"));
}

TEST_F(SaverTest, MissingFilesGiveEachFamilysEmptyResult) {
  EXPECT_FALSE(Saver::IsFileExists("Slots"));
  // The optional results tell "no file" apart from "saved defaults"; the two JSON loads below
  // return plain values and cannot.
  EXPECT_EQ(Saver::Load<Unit>("Slots"), std::nullopt);
  EXPECT_EQ(Saver::LoadWithString("Slots"), std::nullopt);
  EXPECT_EQ(Saver::LoadRecord<LevelRecord>("Slots"), std::nullopt);
  EXPECT_TRUE(Saver::TryLoadListFromJson<Unit>("Slots").empty());
  EXPECT_EQ(Saver::TryLoadFromJson<LevelRecord>("Slots"), LevelRecord{});
}

TEST_F(SaverTest, ListsSaveAsAnItemsObjectWithEnumNumbers) {
  Saver::SaveList(std::vector<Unit>{}, "Empty");
  Saver::SaveListToJson(std::vector<Unit>{}, "Empty");
  Saver::SaveList(std::vector<Unit>{Unit::Rifleman, Unit::Tank}, "PurchasedUnits");
  Saver::SaveListToJson(std::vector<Unit>{Unit::Rifleman, Unit::Tank}, "PurchasedUnits");

  for (const char* name : {"Empty", "Empty.json"}) EXPECT_EQ(testing_support::ReadRaw(folder / name), R"({"Items":[]})");
  for (const char* name : {"PurchasedUnits", "PurchasedUnits.json"})
    EXPECT_EQ(testing_support::ReadRaw(folder / name), R"({"Items":[1,7]})");

  EXPECT_EQ(Saver::Load<Unit>("Empty"), std::vector<Unit>{});
  EXPECT_TRUE(Saver::TryLoadListFromJson<Unit>("Empty").empty());
  const std::vector<Unit> units{Unit::Rifleman, Unit::Tank};
  EXPECT_EQ(Saver::Load<Unit>("PurchasedUnits"), units);
  EXPECT_EQ(Saver::TryLoadListFromJson<Unit>("PurchasedUnits"), units);

  const std::string pretty = game::JsonHelper::ToJson(units, true);
  EXPECT_NE(pretty.find('\n'), std::string::npos);
  EXPECT_EQ(game::JsonHelper::FromJson<Unit>(pretty), units);

  // Lists of records, as the slot list is saved.
  const std::vector<LevelRecord> records{{MapType::Desert, true, 2, 3}, {}};
  Saver::SaveList(records, "Records");
  EXPECT_EQ(Saver::Load<LevelRecord>("Records"), records);
}

TEST_F(SaverTest, SavePathIsSetByFamilyOneOnly) {
  const std::vector<std::pair<const char*, std::function<void()>>> familyOne = {
      {"IsFileExists", [] { Saver::IsFileExists("A"); }},
      {"Save", [] { Saver::Save(LevelRecord{}, "B"); }},
      {"SaveStruct", [] { Saver::SaveStruct(LevelRecord{}, "C"); }},
      {"SaveList", [] { Saver::SaveList(std::vector<int>{1}, "D"); }},
      {"Load", [] { Saver::Load<int>("E"); }},
      {"LoadWithString", [] { Saver::LoadWithString("F"); }},
      {"LoadStruct", [] { Saver::LoadStruct<LevelRecord>("G"); }},
      {"LoadRecord", [] { Saver::LoadRecord<LevelRecord>("H"); }},
  };
  char expected = 'A';
  for (const auto& [name, call] : familyOne) {
    call();
    EXPECT_EQ(Saver::savePath(), PathOf(std::string(1, expected++))) << name;
  }

  Saver::SaveToJson(LevelRecord{}, "X");
  Saver::TryLoadFromJson<LevelRecord>("X");
  Saver::SaveListToJson(std::vector<int>{}, "Y");
  Saver::TryLoadListFromJson<int>("Y");
  EXPECT_EQ(Saver::savePath(), PathOf("H"));

  eng.reset();
  eng = std::make_unique<engine::Engine>();
  EXPECT_EQ(Saver::savePath(), "") << "a new engine has made no call yet";
}

TEST_F(SaverTest, LoadStructReadsAFileThatExists) {
  const LevelRecord record{MapType::Desert, false, 3, 5};
  Saver::SaveStruct(record, "Player_Tier");
  ASSERT_TRUE(Saver::IsFileExists("Player_Tier"));
  EXPECT_EQ(Saver::LoadStruct<LevelRecord>("Player_Tier"), record);
}

TEST_F(SaverTest, DamagedFilesAreLoggedKeptAsideAndReadAsDefaults) {
  struct Case {
    const char* op;
    const char* file;
    const char* notARecord;  // parses, but is no record of this kind
    std::function<bool()> givesDefaults;
  };
  const char* badRecord = R"([{"level":3}])";
  const char* badList = R"([1,7])";
  const Case cases[] = {
      {"Load", "Slots", badList, [] { return !Saver::Load<Unit>("Slots"); }},
      {"LoadRecord", "Level", badRecord, [] { return !Saver::LoadRecord<LevelRecord>("Level"); }},
      {"LoadStruct", "Upgrade", badRecord,
       [] { return Saver::LoadStruct<LevelRecord>("Upgrade") == LevelRecord{}; }},
      {"TryLoadFromJson", "Skin.json", badRecord,
       [] { return Saver::TryLoadFromJson<LevelRecord>("Skin") == LevelRecord{}; }},
      {"TryLoadListFromJson", "Buttons.json", badList,
       [] { return Saver::TryLoadListFromJson<Unit>("Buttons").empty(); }},
  };
  for (const auto& c : cases) {
    // Texts that do not parse, or parse to something that is not a record at all;
    // a wrong field type only costs that field (see RecordFieldsTest).
    // The second damaged copy is kept beside the first, numbered.
    std::string kept = ".corrupt";
    for (const std::string& text : {std::string(R"({"level":3,)"), std::string(c.notARecord)}) {
      const auto path = folder / c.file;
      testing_support::WriteRaw(path, text);
      engine::ScopedLogCapture cap;

      EXPECT_TRUE(c.givesDefaults()) << c.op << " " << text;
      EXPECT_TRUE(cap.Contains(path.string(), engine::LogLevel::Error)) << c.op << " " << text;
      EXPECT_FALSE(engine::FileExists(path)) << c.op;
      EXPECT_EQ(testing_support::ReadRaw(path.string() + kept), text) << c.op;
      EXPECT_TRUE(cap.Contains("kept as " + path.string() + kept, engine::LogLevel::Error)) << c.op;
      kept = ".corrupt.1";
    }
  }
  // The caller of LoadWithString parses for itself, so the text is handed over untouched.
  testing_support::WriteRaw(folder / "Raw", "{oops");
  EXPECT_EQ(Saver::LoadWithString("Raw"), "{oops");
}

TEST_F(SaverTest, InterruptedWriteKeepsThePreviousRecord) {
  Saver::Save(LevelRecord{MapType::Plains, false, 1, 1}, "Level");
  Saver::SaveToJson(LevelRecord{MapType::Plains, false, 1, 1}, "Level");

  testing_support::SimulateCrashBeforeRename(true);
  Saver::Save(LevelRecord{MapType::Desert, true, 2, 2}, "Level");
  Saver::SaveToJson(LevelRecord{MapType::Desert, true, 2, 2}, "Level");
  testing_support::SimulateCrashBeforeRename(false);

  EXPECT_EQ(Saver::LoadRecord<LevelRecord>("Level")->level, 1);
  EXPECT_EQ(Saver::TryLoadFromJson<LevelRecord>("Level").level, 1);

  Saver::Save(LevelRecord{MapType::Desert, true, 3, 2}, "Level");
  Saver::SaveToJson(LevelRecord{MapType::Desert, true, 3, 2}, "Level");
  EXPECT_EQ(Saver::LoadRecord<LevelRecord>("Level")->level, 3);
  EXPECT_EQ(Saver::TryLoadFromJson<LevelRecord>("Level").level, 3);
}

TEST_F(SaverTest, WritesIntoAMissingFolderAreLoggedNotThrown) {
  // The folder is removed after Set, so it is missing when the saves run whether or not Set
  // creates it.
  engine::DataFolder::Set(folder / "gone");
  std::filesystem::remove(folder / "gone");
  engine::ScopedLogCapture cap;

  EXPECT_NO_THROW(Saver::Save(LevelRecord{}, "Level"));
  EXPECT_NO_THROW(Saver::SaveListToJson(std::vector<Unit>{Unit::Tank}, "Units"));
  EXPECT_TRUE(cap.Contains((folder / "gone" / "Level").string(), engine::LogLevel::Error));
  EXPECT_TRUE(cap.Contains((folder / "gone" / "Units.json").string(), engine::LogLevel::Error));
}

}  // namespace
