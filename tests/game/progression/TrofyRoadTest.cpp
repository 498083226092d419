#include "game/progression/TrofyRoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/TempDataFolder.h"
#include "game/core/Saver.h"
#include "support/DataEngineFixture.h"

namespace {

using game::TrofyRoad;
using game::TrofySave;
using game::UnitType;

// Serves both as the road's save key and as the file name looked up in the data folder.
constexpr const char* RECORD = "Trofy";

class TrofyRoadTest : public testing_support::DataEngineTest {
 protected:
  /// A road as a scene load creates it: editor values first, then its creation step.
  TrofyRoad& Spawn(std::function<void(TrofyRoad&)> configure = {}) {
    auto root = std::make_unique<engine::GameObject>("road");
    auto& road = root->AddComponent<TrofyRoad>();
    road.saveKey = RECORD;
    road.startMaxUnit = UnitType::MachineGunner;
    if (configure) configure(road);
    eng->Spawn(std::move(root), nullptr, &eng->activeScene().container());
    return road;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder / name); }
  std::string Read(const std::string& name) const { return testing_support::ReadRaw(folder / name); }
  void Write(const std::string& name, const std::string& text) const { testing_support::WriteRaw(folder / name, text); }
};

TEST_F(TrofyRoadTest, FirstStartTakesTheDefaultsAndWritesNothing) {
  auto& road = Spawn();
  EXPECT_EQ(TrofyRoad::Instance(), &road);
  EXPECT_EQ(road.GetTrofySave(), (TrofySave{UnitType::MachineGunner, UnitType::Rifleman, 0, 0, true}));
  EXPECT_FALSE(road.IsMaxUnitOpened());
  EXPECT_FALSE(road.CheckUnitIsPurchased(UnitType::Rifleman));
  EXPECT_FALSE(Exists(RECORD));
  EXPECT_FALSE(Exists(TrofyRoad::PURCHASED_UNITS_KEY));

  // Terminator is the last type, so a road that starts there has nothing left to open.
  auto& opened = Spawn([](TrofyRoad& r) { r.startMaxUnit = UnitType::Terminator; });
  EXPECT_TRUE(opened.IsMaxUnitOpened());
}

TEST_F(TrofyRoadTest, FirstPurchaseIsRecordedOnceRecordFirstThenList) {
  auto& road = Spawn();
  road.SetPurchasedUnit(UnitType::Rifleman);
  EXPECT_TRUE(road.CheckUnitIsPurchased(UnitType::Rifleman));
  EXPECT_FALSE(road.GetTrofySave().NewUnitIsReadyToBuy);
  EXPECT_EQ(Read(RECORD),
            R"({"currentUnit":3,"unitForBuy":1,"gemCount":0,"trofyGettedOnLevel":0,"NewUnitIsReadyToBuy":false})");
  EXPECT_EQ(Read(TrofyRoad::PURCHASED_UNITS_KEY), R"({"Items":[1,14,14,14,14,14,14,14,14,14,14,14,14]})");
  EXPECT_EQ(std::filesystem::path(game::Saver::savePath()).filename(), TrofyRoad::PURCHASED_UNITS_KEY)
      << "the list is written after the record";

  auto& reloaded = Spawn();
  EXPECT_TRUE(reloaded.CheckUnitIsPurchased(UnitType::Rifleman));
  EXPECT_FALSE(reloaded.GetTrofySave().NewUnitIsReadyToBuy);

  std::filesystem::remove(folder / RECORD);
  std::filesystem::remove(folder / TrofyRoad::PURCHASED_UNITS_KEY);
  reloaded.SetPurchasedUnit(UnitType::Rifleman);
  EXPECT_FALSE(Exists(RECORD)) << "a second purchase of the type saves nothing";
  EXPECT_FALSE(Exists(TrofyRoad::PURCHASED_UNITS_KEY));
}

TEST_F(TrofyRoadTest, TheWaitingTypeIsClearedOnlyByAFirstPurchase) {
  // The content's list already names the waiting Rifleman: buying it changes nothing.
  auto& road = Spawn([](TrofyRoad& r) { r.purchasedUnits[0] = UnitType::Rifleman; });
  // The type is already in the list, so the call ends before it clears the flag or saves anything.
  road.SetPurchasedUnit(UnitType::Rifleman);
  EXPECT_TRUE(road.GetTrofySave().NewUnitIsReadyToBuy);
  EXPECT_FALSE(Exists(RECORD));

  // After a unit reward unlocked the fourth type.
  Write(RECORD, R"({"currentUnit":4,"unitForBuy":4,"gemCount":7,"trofyGettedOnLevel":5,"NewUnitIsReadyToBuy":true})");
  auto& rewarded = Spawn([](TrofyRoad& r) { r.purchasedUnits[0] = UnitType::Rifleman; });
  rewarded.SetPurchasedUnit(UnitType::RPGman);
  // No list file exists yet, so the configured Rifleman stays at index 0 and RPGman, 4, goes to
  // index 3.
  EXPECT_EQ(Read(TrofyRoad::PURCHASED_UNITS_KEY), R"({"Items":[1,14,14,4,14,14,14,14,14,14,14,14,14]})");
  EXPECT_EQ(rewarded.GetTrofySave(), (TrofySave{UnitType::RPGman, UnitType::RPGman, 7, 5, false}));
}

TEST_F(TrofyRoadTest, SavedListReplacesTheStartingOneAndAShortOneGrows) {
  Write(TrofyRoad::PURCHASED_UNITS_KEY, R"({"Items":[1,2]})");
  // Fills the starting list with Tank, so that any entry surviving the load would be noticed.
  auto& road = Spawn([](TrofyRoad& r) { r.purchasedUnits.assign(13, UnitType::Tank); });
  EXPECT_TRUE(road.CheckUnitIsPurchased(UnitType::Humvee));
  EXPECT_FALSE(road.CheckUnitIsPurchased(UnitType::Tank)) << "the starting list was replaced";
  road.SetPurchasedUnit(UnitType::Terminator);
  // The two saved entries are padded with 14 up to thirteen places, and Terminator, 13, lands in
  // the last one, index 12.
  EXPECT_EQ(Read(TrofyRoad::PURCHASED_UNITS_KEY), R"({"Items":[1,2,14,14,14,14,14,14,14,14,14,14,13]})");

  // Fifteen entries are more than the list needs; the extra ones are kept, and only index 4
  // changes for Sniper, 5.
  Write(TrofyRoad::PURCHASED_UNITS_KEY, R"({"Items":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
  auto& longer = Spawn();
  longer.SetPurchasedUnit(UnitType::Sniper);
  EXPECT_EQ(Read(TrofyRoad::PURCHASED_UNITS_KEY), R"({"Items":[0,0,0,0,5,0,0,0,0,0,0,0,0,0,0]})");
}

TEST_F(TrofyRoadTest, TypesThatCannotBeBoughtAreRejectedWithALogLine) {
  auto& road = Spawn();
  for (UnitType type : {static_cast<UnitType>(0), UnitType::Null, UnitType::Player, static_cast<UnitType>(-3)}) {
    SCOPED_TRACE(static_cast<int>(type));
    // A fresh capture for each type, so the log line of one cannot satisfy the check of the next.
    engine::ScopedLogCapture cap;
    road.SetPurchasedUnit(type);
    EXPECT_TRUE(cap.Contains("cannot be bought", engine::LogLevel::Error));
  }
  EXPECT_TRUE(road.GetTrofySave().NewUnitIsReadyToBuy);
  EXPECT_FALSE(Exists(RECORD));
  EXPECT_FALSE(Exists(TrofyRoad::PURCHASED_UNITS_KEY));
}

TEST_F(TrofyRoadTest, DamagedFilesFallBackToTheDefaults) {
  // The record is cut off before its closing brace, and the list below is valid JSON but a bare
  // array without Items; both count as damaged.
  Write(RECORD, R"({"currentUnit":"four")");
  Write(TrofyRoad::PURCHASED_UNITS_KEY, R"([1,2,3])");
  auto& road = Spawn();
  EXPECT_EQ(road.GetTrofySave(), (TrofySave{UnitType::MachineGunner, UnitType::Rifleman, 0, 0, true}));
  EXPECT_FALSE(road.CheckUnitIsPurchased(UnitType::Rifleman));
  EXPECT_TRUE(log.Contains("is damaged", engine::LogLevel::Error));
  EXPECT_TRUE(Exists(std::string(RECORD) + ".corrupt"));
  EXPECT_TRUE(Exists(std::string(TrofyRoad::PURCHASED_UNITS_KEY) + ".corrupt"));

  // The damaged files were set aside under new names, so a purchase can write a fresh list under
  // the usual key.
  road.SetPurchasedUnit(UnitType::Rifleman);
  EXPECT_EQ(Read(TrofyRoad::PURCHASED_UNITS_KEY), R"({"Items":[1,14,14,14,14,14,14,14,14,14,14,14,14]})");
}

}  // namespace
