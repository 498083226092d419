#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/storage/FileIO.h"
#include "ContentFolder.h"
#include "game/data/BattleContent.h"
#include "game/data/Content.h"

namespace {

using data_test::Json;

const game::UnitContent& Units() {
  static const game::UnitContent units =
      game::UnitContent::Load(game::Content::DefaultFolder(), game::Content::Get().sounds);
  return units;
}

class BattleContentTest : public data_test::ContentFolderTest {
 protected:
  /// Loads the shipped files with one of them changed by `edit`.
  void LoadEdited(const char* file, const std::function<void(Json&)>& edit) {
    for (const char* name : {"weapons.json", "level_layouts.json"}) {
      Json j = Shipped(name);
      if (std::string(name) == file) edit(j);
      Write(name, j.dump(2));
    }
    game::BattleContent::Load(dir, Units(), game::Content::Get());
  }
  engine::Engine eng;  // the shipped content is the running engine's
};

TEST_F(BattleContentTest, TheShippedContentGivesEveryShotAFlightAndEveryLevelALayout) {
  const game::BattleContent c = game::BattleContent::Load(game::Content::DefaultFolder(), Units(), game::Content::Get());
  for (const auto& p : Units().projectiles) EXPECT_NE(c.FindProjectile(p.name), nullptr) << p.name;
  for (const auto* levels : {&game::Content::Get().levels, &game::Content::Get().bonusLevels})
    for (const auto& level : *levels) EXPECT_FALSE(c.LayoutFor(level).enemySpawns.empty()) << level.name;
}

struct BrokenCase {
  const char* what;
  const char* file;
  std::function<void(Json&)> edit;
  const char* message;
};

TEST_F(BattleContentTest, MistakesNameTheFileAndTheEntry) {
  const BrokenCase cases[] = {
      {"a shot without its flight", "weapons.json", [](Json& j) { j["projectiles"].erase(0); },
       "no entry for 'Bullet'"},
      {"a shot that lands beside its target", "weapons.json",
       [](Json& j) {
         j["projectiles"][0].erase("arcHeight");
         j["projectiles"][0]["trajectory"] = Json::array({Json::array({0, 0, 0, 0}), Json::array({1, 1, 0, 0})});
       },
       "projectiles[0]: the trajectory must end at height 0"},
      {"a bullet that explodes", "weapons.json",
       [](Json& j) { j["projectiles"][0]["kind"] = "ExplosionProjectile"; }, "gives it no splash damage"},
      {"speeds the wrong way round", "weapons.json",
       [](Json& j) { j["projectiles"][1]["maxSpeed"] = 1; }, "projectiles[1]: 'maxSpeed' must be at least"},
      {"an unknown hit particle", "weapons.json",
       [](Json& j) { j["projectiles"][2]["hitParticle"] = "Sparkles"; }, "no hit particle named 'Sparkles'"},
      {"a gun of a unit that does not exist", "weapons.json", [](Json& j) { j["guns"][0]["unit"] = "Unit_Nobody"; },
       "guns[0]: no unit template named 'Unit_Nobody'"},
      {"a spawn point past the finish", "level_layouts.json",
       [](Json& j) { j["layouts"][0]["enemySpawns"][1]["position"] = Json::array({0, 0, 500}); },
       "layouts[0]: enemySpawns[1]: it stands at or beyond the finish line"},
      {"a layout without enemies", "level_layouts.json",
       [](Json& j) { j["layouts"][1]["enemySpawns"] = Json::array(); }, "layouts[1]: a layout needs at least one"},
      {"no walls at the edges", "level_layouts.json", [](Json& j) { j.erase("edges"); }, "'edges' is missing"},
      {"walls too low to stop a vehicle", "level_layouts.json", [](Json& j) { j["edges"]["height"] = 0; },
       "edges: 'height'"},
      {"a difficulty without a layout", "level_layouts.json", [](Json& j) { j["byDifficulty"].erase("HARD"); },
       "'HARD' is missing"},
      {"a level that does not exist", "level_layouts.json",
       [](Json& j) { j["levels"] = Json{{"Level_999", "Outpost"}}; }, "'Level_999' is no level template"},
  };
  for (const BrokenCase& c : cases) {
    try {
      LoadEdited(c.file, c.edit);
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const game::ContentError& e) {
      std::string text = e.what();
      EXPECT_NE(text.find(c.file), std::string::npos) << c.what << ": " << text;
      EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
    }
  }
}

}  // namespace
