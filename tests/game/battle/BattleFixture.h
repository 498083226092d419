#pragma once
// A game engine with the game state, the pause registry, the unit templates
// and the death-effect pools, for tests of fighters.  The target holder of
// every fighter is a scripted one the test steers.
#include <memory>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/pool/ObjectPool.h"
#include "engine/resources/Templates.h"
#include "game/battle/targeting/ITargetHolder.h"
#include "game/battle/fighters/IUnitGroup.h"
#include "game/scenes/UnitTemplates.h"
#include "game/core/GameStateManager.h"
#include "game/core/PauseManager.h"
#include "game/data/UnitContent.h"
#include "support/GameFixture.h"

namespace battle_test {

/// Answers what the test says: in range or not, and where the nearest target is.
class ScriptedHolder : public engine::Component, public game::ITargetHolder {
 public:
  bool inRange = false;
  engine::Vector3 nearest{0, 0, 0};
  bool EnemyInRange() override { return inRange; }
  engine::Vector3 GetNearestEnemy() override { return nearest; }
};

/// A squad of a fixed level above a unit.
class FixedSquad : public engine::Component, public game::IUnitGroup {
 public:
  int level = 1;
  int CurrentLevel() const override { return level; }
};

inline const game::UnitContent& Units() {
  static const game::UnitContent content =
      game::UnitContent::Load(game::Content::DefaultFolder(), game::Content::Get().sounds);
  return content;
}

class BattleTest : public testing_support::GameTest {
 protected:
  BattleTest() {
    game::UnitTemplateHooks hooks;
    hooks.targetHolder = [](engine::GameObject& holder, const game::UnitTemplateInfo&) {
      holder.AddComponent<ScriptedHolder>();
    };
    game::RegisterUnitTemplates(Units(), hooks);
    state = &Make("GameStateManager").AddComponent<game::GameStateManager>();
    pause = &Make("PauseManager").AddComponent<game::PauseManager>();
    game::CreateFighterPools();
  }

  /// A unit from its template, injected by the scene, in the world at
  /// `position` (under `parent` when given).
  engine::GameObject& Spawn(const std::string& templateName, engine::Vector3 position = {0, 0, 0},
                            engine::Transform* parent = nullptr) {
    engine::GameObject* made = eng->activeScene().container().InstantiateTemplate(templateName, parent, position);
    EXPECT_NE(made, nullptr) << templateName;
    return *made;
  }
  /// A player's unit inside a squad of `level`.
  engine::GameObject& SpawnInSquad(const std::string& templateName, int level, engine::Vector3 position = {0, 0, 0}) {
    auto& squad = Make("Squad");
    squad.AddComponent<FixedSquad>().level = level;
    return Spawn(templateName, position, &squad.transform());
  }
  static ScriptedHolder& Holder(engine::GameObject& unit) {
    return *unit.GetComponentInChildren<ScriptedHolder>();
  }
  /// Open ground around the origin.
  static void BuildGround() {
    engine::NavMeshBuildInput in;
    in.ground.push_back({{0, -0.5f, 0}, {60, 1, 60}, 0});
    ASSERT_TRUE(engine::NavMesh::Build(in));
  }
  int TakenFromPool(const char* pool) const {
    return engine::ObjectPool::CountAll(pool) - engine::ObjectPool::CountFree(pool);
  }

  game::GameStateManager* state = nullptr;
  game::PauseManager* pause = nullptr;
};

}  // namespace battle_test
