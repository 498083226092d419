#pragma once
// Stand-in fighters and bosses, the game state and the unit registry, for
// tests of targeting, shots and enemy groups.
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/level/EnemyGroup.h"
#include "game/battle/fighters/IAlive.h"
#include "game/battle/targeting/IBoss.h"
#include "game/core/GameStateManager.h"
#include "game/ui/HudBars.h"
#include "game/battle/fighters/Model.h"
#include "game/battle/fighters/UnitManager.h"
#include "support/GameFixture.h"

namespace targeting_test {

/// A fighter that records what happens to it; its aim point is its own
/// transform and its body a small sphere.
class FakeFighter : public engine::Component, public virtual game::IAlive {
 public:
  game::FractionSide side = game::FractionSide::Enemy;
  game::UnitState state = game::UnitState::Prepare;
  bool dead = false;
  int hits = 0;
  int damageTaken = 0;
  engine::Event<game::IAlive&> deadEvent;
  engine::Event<> damageEvent;

  game::FractionSide GetFractionSide() const override { return side; }
  game::UnitState CurrentState() const override { return state; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override { return transform(); }
  bool IsDead() const override { return dead; }
  engine::Event<game::IAlive&>& DeadEvent() override { return deadEvent; }
  engine::Event<>& DamageEvent() override { return damageEvent; }
  void ChangeState(game::UnitState s) override {
    if (!dead) state = s;
  }
  void GetDamage(int d) override {
    ++hits;
    damageTaken += d;
    damageEvent();
  }
  void Die() override {
    if (dead) return;
    dead = true;
    deadEvent(*this);
  }
};

/// A boss of either kind that the test reveals.
class FakeBoss : public FakeFighter, public game::IBoss {
 public:
  game::BossKind kind = game::BossKind::Kaiju;
  engine::Event<game::IAlive&> revealed;
  game::BossKind GetBossKind() const override { return kind; }
  engine::Event<game::IAlive&>& Revealed() override { return revealed; }
  void Reveal() { revealed(*this); }
  void Awake() override { ListBoss(*this); }
};

class TargetingTest : public testing_support::GameTest {
 protected:
  TargetingTest() {
    state = &Make("GameStateManager").AddComponent<game::GameStateManager>();
    registry = &Make("UnitManager").AddComponent<game::UnitManager>();
    InjectAll();
  }

  /// A fighter at `position` (under `parent` when given), with a body of `bodyRadius`.
  FakeFighter& Fighter(game::FractionSide side, engine::Vector3 position, engine::Transform* parent = nullptr,
                       float bodyRadius = 0.1f) {
    engine::GameObject& g = parent ? parent->gameObject().CreateChild("Fighter") : Make("Fighter");
    g.transform().SetPosition(position);
    g.AddComponent<engine::SphereCollider>().radius = bodyRadius;
    auto& f = g.AddComponent<FakeFighter>();
    f.side = side;
    return f;
  }
  /// The HUD's boss bar, with its slider and health text.
  game::BossBar& MakeBossBar() {
    engine::GameObject& bar = Make("BossBar");
    bar.AddComponent<engine::CanvasGroup>();
    bar.CreateChild("Slider").AddComponent<engine::Slider>();
    auto& boss = bar.AddComponent<game::BossBar>();
    boss.healthText = &bar.CreateChild("Health").AddComponent<engine::Text>();
    return boss;
  }
  FakeBoss& Boss(game::BossKind kind, engine::Vector3 position) {
    engine::GameObject& g = Make("Boss");
    g.transform().SetPosition(position);
    auto& b = g.AddComponent<FakeBoss>();
    b.kind = kind;
    return b;
  }
  /// A shooting fighter with its model and a holder of kind H on a child.
  template <class H>
  H& Shooter(game::FractionSide side, engine::Vector3 position, int attackDistance = 10,
             engine::Transform* parent = nullptr) {
    engine::GameObject& root = parent ? parent->gameObject().CreateChild("Shooter") : Make("Shooter");
    root.transform().SetPosition(position);
    auto& model = root.AddComponent<game::Model>();
    model.unitData.attackDistance = attackDistance;
    model.damagePoints = 7;
    root.AddComponent<FakeFighter>().side = side;
    engine::GameObject& holder = root.CreateChild("TargetHolder");
    holder.AddComponent<engine::BoxCollider>();
    H& made = holder.AddComponent<H>();
    InjectAll();
    return made;
  }
  /// An enemy group of `members`, injected before it wakes (as a loaded
  /// scene's group is), so it registers with the registry.
  game::EnemyGroup& Group(const std::vector<engine::Vector3>& members, std::vector<FakeFighter*>* out = nullptr) {
    engine::GameObject& g = Make("EnemyGroup");
    g.SetActive(false);
    for (auto p : members) {
      FakeFighter& f = Fighter(game::FractionSide::Enemy, p, &g.transform());
      if (out) out->push_back(&f);
    }
    auto& group = g.AddComponent<game::EnemyGroup>();
    InjectAll();
    g.SetActive(true);
    return group;
  }
  void StartAttack() { state->ChangeState(game::GameState::Battle); }
  static int Taken(const std::string& pool) {
    return engine::ObjectPool::CountAll(pool) - engine::ObjectPool::CountFree(pool);
  }

  game::GameStateManager* state = nullptr;
  game::UnitManager* registry = nullptr;
};

}  // namespace targeting_test
