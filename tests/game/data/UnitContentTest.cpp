#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "ContentFolder.h"
#include "game/data/Content.h"
#include "game/data/UnitContent.h"

namespace {

using game::UnitContent;
using data_test::Json;

// The files copied for each test. ErrorAfter can edit just these, as it reads its file from the
// temporary folder.
const char* const FILES[] = {"units.json", "enemy_tiers.json", "projectiles.json", "animators.json", "sounds.json"};

class UnitContentTest : public data_test::ContentFolderTest {
 protected:
  void SetUp() override {
    for (const char* f : FILES) CopyShipped({f});
  }
  /// Edits one file's JSON, then returns the load error ("" when it loads).
  std::string ErrorAfter(const char* file, const std::function<void(Json&)>& edit) {
    Json json = Shipped(file);
    edit(json);
    Write(file, json.dump(2));
    return ErrorOf([&] { UnitContent::Load(dir, game::Content::Get().sounds); });
  }
  engine::Engine eng;  // the shipped content is the running engine's
};

TEST_F(UnitContentTest, ShippedContentHasEveryTypeAndTier) {
  UnitContent c = UnitContent::Load(game::Content::DefaultFolder(), game::Content::Get().sounds);
  ASSERT_EQ(c.support.size(), 13u);
  for (std::size_t i = 0; i < c.support.size(); ++i) {
    // Lookups use type - 1 as the index, so the order of the list is part of its contract: type 1
    // sits at index 0 and type 13 at index 12.
    EXPECT_EQ(static_cast<std::size_t>(c.support[i].type), i + 1) << "indexed by type - 1";
    EXPECT_EQ(c.support[i].data.fractionSide, game::FractionSide::Support);
  }
  auto squads = c.SquadTemplateNames();
  // The list runs up to the value of Player, again indexed by type - 1, which makes the player's
  // squad the last entry. Null keeps a slot with an empty name so that the types after it do not
  // shift.
  ASSERT_EQ(squads.size(), static_cast<std::size_t>(game::UnitType::Player));
  EXPECT_EQ(squads[static_cast<int>(game::UnitType::Tank) - 1], "Squad_Tank");
  EXPECT_TRUE(squads[static_cast<int>(game::UnitType::Null) - 1].empty());
  EXPECT_EQ(squads.back(), c.playerSquad);
  EXPECT_GE(c.enemies.size(), 5u);
  for (auto& e : c.enemies) EXPECT_EQ(e.data.fractionSide, game::FractionSide::Enemy);
  EXPECT_GE(c.enemyTiers.TiersCount(), 4);
}

TEST_F(UnitContentTest, FaultsNameTheFileAndTheEntry) {
  struct Row {
    const char* file;
    std::function<void(Json&)> edit;
    const char* message;
  };
  const Row rows[] = {
      {"units.json", [](Json& j) { j["support"].erase(2); }, "units.json: 'support' has no entry for the type MachineGunner"},
      {"units.json", [](Json& j) { j["support"][1]["type"] = "Rifleman"; }, "support[1]: the type Rifleman is described twice"},
      {"units.json", [](Json& j) { j["support"][0]["type"] = "Player"; }, "not a unit type of the board"},
      {"units.json", [](Json& j) { j["support"][0]["healthPoints"] = 0; }, "support[0]: 'healthPoints' = 0 is outside"},
      {"units.json", [](Json& j) { j["support"][0]["damagePoints"] = 1.5; }, "'damagePoints' must be a whole number"},
      {"units.json", [](Json& j) { j["enemies"][0]["damagePoints"] = 0; }, "enemies[0]: 'damagePoints' = 0 is outside"},
      {"units.json", [](Json& j) { j["enemies"][0]["projectile"] = "Laser"; }, "enemies[0]: no projectile named 'Laser'"},
      {"units.json", [](Json& j) { j["enemies"][0]["shootSound"] = "Boom"; }, "names no sound of sounds.json: 'Boom'"},
      {"units.json", [](Json& j) { j["support"][0]["looks"].erase(0); }, "a player's figure needs 4"},
      {"units.json", [](Json& j) { j["support"][1]["looks"].erase(0); }, "a player's vehicle needs 3"},
      {"units.json", [](Json& j) { j["support"][0]["controller"] = "Dance"; }, "no animator controller named 'Dance'"},
      {"units.json", [](Json& j) { j["enemies"][1]["template"] = j["enemies"][0]["template"]; }, "is used twice"},
      {"units.json", [](Json& j) { j["support"][0]["deadMaterial"] = "Gone"; }, "names no material"},
      {"animators.json", [](Json& j) { j["controllers"][0]["states"].erase(1); }, "animators.json: controllers[0] ('Infantry'): the state 'Walk' is missing"},
      // A controller without shots is only wrong for the units that use it.
      {"animators.json", [](Json& j) { j["controllers"][0]["states"][2]["events"] = Json::array(); }, "units.json: support[0]: the controller 'Infantry' never fires the gun"},
      {"animators.json", [](Json& j) { j["controllers"][0]["states"][2]["events"][0]["normalizedTime"] = 1.0; }, "must lie inside the clip"},
      {"projectiles.json", [](Json& j) { j["projectiles"][3]["splashDamageRadius"] = 0; }, "projectiles.json: projectiles[3]: a splash projectile needs"},
      {"enemy_tiers.json", [](Json& j) { j["tiers"][0].push_back("Group_Nowhere"); }, "enemy_tiers.json: tiers[0]: no group named 'Group_Nowhere'"},
      {"enemy_tiers.json", [](Json& j) { j["tiers"].push_back(Json::array()); }, "must be a list of at least one group name"},
      {"enemy_tiers.json", [](Json& j) { j["groups"][0]["units"][0]["unit"] = "Unit_Rifleman"; }, "'Unit_Rifleman' is no enemy unit"},
      {"enemy_tiers.json", [](Json& j) { j["tiers"] = Json::array(); }, "'tiers' is empty"},
  };
  for (const auto& row : rows) {
    SetUp();  // fresh copies of the shipped files for each fault
    std::string error = ErrorAfter(row.file, row.edit);
    EXPECT_NE(error.find(row.message), std::string::npos) << "got: " << error;
    EXPECT_NE(error.find(".json: "), std::string::npos) << "names the file: " << error;
  }
}

TEST(EnemyTierDataTest, LevelLoopsPastTheLastTierUseTheLastOne) {
  game::EnemyTierData tiers;
  for (int t = 0; t < 4; ++t) tiers.enemyTierLists.push_back({{"A" + std::to_string(t), "B" + std::to_string(t)}});
  struct Row {
    int level;
    char tier;
  };
  // The spawn point hands over the level number divided by 5.
  const Row rows[] = {{27, '3'}, {7, '1'}, {1, '0'}, {4, '0'}, {15, '3'}, {10, '2'}};
  engine::Engine eng;  // whose random source picks the group
  engine::Random::InitState(3);
  for (const auto& row : rows) {
    engine::ScopedLogCapture cap;
    std::string group = tiers.GetRandomGroup(row.level / 5);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1], row.tier) << "level " << row.level;
    EXPECT_TRUE(cap.Contains(std::string("Loop Coun: ") + row.tier));
  }

  engine::ScopedLogCapture cap;
  EXPECT_EQ(tiers.GetRandomGroup(-2).back(), '0');
  EXPECT_TRUE(cap.Contains("negative", engine::LogLevel::Error));
  tiers.enemyTierLists[3].enemyGroups.clear();
  EXPECT_EQ(tiers.GetRandomGroup(9), "");
  EXPECT_TRUE(cap.Contains("tier 3 has no enemy groups", engine::LogLevel::Error));
  EXPECT_EQ(game::EnemyTierData{}.GetRandomGroup(0), "");
}

}  // namespace
