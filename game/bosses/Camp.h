#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/targeting/IBoss.h"
#include "game/core/Singleton.h"

namespace engine {
class BoxCollider;
class MeshCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class AnimationManager;
class BossBar;
class CampPartManager;
class RagdollController;
class StickmanMaterialSwapper;
class TargetHolder;
class UnitModel;
class UnitTargetHolder;
class UpCameraArea;

SF_ENUM(TowerUnitsType, Rifleman = 0, Machinegunner = 1, Sniper = 2)

/// The boss of a camp level: passive until a fighter of the player's side is
/// in its range in battle, then revealed once (its listeners, the shooters'
/// attack, the boss-look camera, the boss bar); dies once into ragdolls and
/// debris.
class EnemyCamp : public Singleton<EnemyCamp>, public IBoss {
 public:
  // Editor values.
  FractionSide fractionSide = FractionSide::Enemy;
  UnitState currentState = UnitState::Idle;
  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<engine::Transform> targetTransform;
  engine::Ref<engine::Renderer> forwardWall;
  /// The boss-look camera's switch (wired to MoveCameraUp at creation).
  engine::Ref<UpCameraArea> upCamera;

  static constexpr double CHECK_SECONDS = 1;

  engine::Event<UnitState> Idle;
  engine::Event<UnitState> Attack;
  engine::Event<IAlive&> ShowCamp;
  engine::Event<> MoveCameraUp;

  UnitModel* GetUnitModel() const { return unitModel.get(); }
  bool IsRevealed() const { return revealed; }

  BossKind GetBossKind() const override { return BossKind::Camp; }
  engine::Event<IAlive&>& Revealed() override { return ShowCamp; }
  FractionSide GetFractionSide() const override { return fractionSide; }
  UnitState CurrentState() const override { return currentState; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override;
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  void ChangeState(UnitState) override {}
  void GetDamage(int damagePoint) override;
  void Die() override;
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine CheckTargetsRoutine();

  engine::Ref<BossBar> healthBar;
  engine::Ref<UnitModel> unitModel;
  Health healthState;
  bool revealed = false;
};

/// A shooter figure of the camp: idle or attacking as the camp says, a
/// ragdoll when it dies.
class CampUnit : public engine::Component {
 public:
  UnitState currentState = UnitState::Idle;

  void ChangeState(UnitState s);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void DeathState();
  void UnsubsribeOnEvents();

  engine::Ref<EnemyCamp> enemyCamp;
  engine::Ref<AnimationManager> animationManager;
  engine::Ref<RagdollController> ragdollController;
  engine::Ref<StickmanMaterialSwapper> materialSwapper;
  std::vector<engine::Connection> connections;
};

class TowerUnit;

/// A small structure with soldiers on top: they attack while an enemy is in
/// the tower's range; it shakes when hit and breaks into debris.
class Tower : public engine::Component, public IAlive {
 public:
  // Editor values.
  FractionSide fractionSide = FractionSide::Enemy;
  UnitState towerState = UnitState::Idle;
  TowerUnitsType towerUnitType = TowerUnitsType::Rifleman;
  engine::Ref<engine::Renderer> towerMesh;
  engine::Ref<engine::Transform> towerTarget;
  std::vector<engine::Ref<TowerUnit>> towerUnits;

  static constexpr float SHAKE_SECONDS = 1;
  /// The shake's swing, in percent of the base scale on each axis.
  static constexpr float SHAKE_STRENGTH = 15;
  static constexpr int SHAKE_VIBRATO = 10;

  UnitModel* GetUnitModel() const { return unitModel.get(); }
  engine::Vector3 BaseScale() const { return baseScale; }

  FractionSide GetFractionSide() const override { return fractionSide; }
  UnitState CurrentState() const override { return towerState; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override;
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  void ChangeState(UnitState newState) override;
  void GetDamage(int damagePoint) override;
  void Die() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Shake();

  engine::Ref<UnitTargetHolder> targerHolder;
  engine::Ref<CampPartManager> partManager;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<UnitModel> unitModel;
  engine::Vector3 baseScale{1, 1, 1};
  engine::Tween shake;
  Health healthState;
};

/// A tower that only stands, takes damage and breaks.
class FriendTower : public Tower {
 protected:
  void Start() override {}
  void Update() override {}
};

/// A soldier on a tower: turns towards the nearest enemy in range.
class TowerUnit : public engine::Component {
 public:
  engine::Ref<UnitTargetHolder> targetHolder;
  UnitState unitState = UnitState::Idle;

  static constexpr float TURN_RATE = 15;

  void ChangeState(UnitState s);
  void Die();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Ref<AnimationManager> animationManager;
};

/// A debris piece: invisible and inert until its structure breaks.
class CampPart : public engine::Component {
 public:
  static constexpr double SHRINK_AFTER_MS = 2000;
  static constexpr float SHRINK_SECONDS = 0.8f;
  static constexpr float EXPLOSION_FORCE = 300;
  static constexpr float EXPLOSION_RADIUS = 100;

  void ActivatePart();
  void ActivatePart(engine::Vector3 explosionPosition);
  bool IsActive() const { return active; }

 protected:
  void Awake() override;

 private:
  void Release(bool collider);
  engine::Ref<engine::Renderer> meshRenderer;
  engine::Ref<engine::MeshCollider> meshCollider;
  engine::Ref<engine::Rigidbody> rb;
  bool active = false;
};

/// The debris of a camp or a tower; it explodes once, whatever calls it.
class CampPartManager : public engine::Component {
 public:
  bool isTowerManager = false;

  void Explode(IAlive& alive);
  void Explode();
  bool IsExploded() const { return isExplode; }
  const std::vector<engine::Ref<CampPart>>& Parts() const { return campParts; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<CampPart>> campParts;
  engine::Ref<EnemyCamp> enemyCamp;
  engine::Connection campDead;
  bool isExplode = false;
};

}  // namespace game
