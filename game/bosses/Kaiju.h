#pragma once
#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "game/battle/fighters/AnimationManager.h"
#include "game/battle/fighters/Health.h"
#include "game/battle/targeting/IBoss.h"
#include "game/core/Singleton.h"

namespace game {

class BossBar;
class TargetHolder;
class UnitModel;
class UpCameraArea;

/// The monster's animation wrapper: its coming-out and death clips, and the
/// coming-out clip's end event.
class KaijuAnimationManager : public AnimationManager {
 public:
  static inline const int CAME_OUT_HASH = engine::Animator::StringToHash("Start");
  static inline const int DIE_HASH = engine::Animator::StringToHash("Death");
  static constexpr float KAIJU_TRANSITION = 0.5f;

  engine::Event<> CameOut;

  void IsCameOut() { CameOut(); }
  void SetAnimation(int hash) override;
  bool OnAnimationEvent(std::string_view function, const engine::AnimationEvent& event) override;
};

/// The boss of a monster level: hidden until a fighter of the player's side
/// is in its range in battle, then comes out once; stands and fights; sinks
/// after its death.
class Kaiju : public engine::Component,
              public IBoss,
              public engine::AnimationEventTarget,
              public SceneService<Kaiju> {
 public:
  // Editor values.
  engine::Ref<engine::Renderer> meshRenderer;
  UnitState currentState = UnitState::Prepare;
  engine::Ref<TargetHolder> targetHolder;
  engine::Ref<engine::Transform> meshTransform;
  engine::Ref<engine::Transform> targetTransform;
  engine::Ref<UpCameraArea> upCamera;

  static constexpr double SINK_AFTER = 3;
  static constexpr float SINK_STEP = 0.1f;
  static constexpr float SINK_DEPTH = -15;

  /// The last monster created, bound in its scene's container as a manager
  /// is; none once it is gone.

  engine::Event<IAlive&> KaijuCameOut;
  engine::Event<> MoveCameraUp;

  UnitModel* GetUnitModel() const { return unitModel.get(); }
  bool HasCameOut() const { return cameOut; }

  BossKind GetBossKind() const override { return BossKind::Kaiju; }
  engine::Event<IAlive&>& Revealed() override { return KaijuCameOut; }
  FractionSide GetFractionSide() const override { return FractionSide::Enemy; }
  UnitState CurrentState() const override { return currentState; }
  engine::GameObject& SceneObject() const override { return gameObject(); }
  engine::Transform& TargetTransform() const override;
  bool IsDead() const override { return healthState.IsDead(); }
  engine::Event<IAlive&>& DeadEvent() override { return healthState.deadEvent; }
  engine::Event<>& DamageEvent() override { return healthState.damageEvent; }
  void ChangeState(UnitState newState) override;
  void GetDamage(int damagePoint) override;
  void Die() override;
  /// A hook of the death clip's event; nothing to do.
  void OnFall() {}
  bool OnAnimationEvent(std::string_view function, const engine::AnimationEvent& event) override;
  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void UpdateState();

 private:
  engine::Routine CameOutRoutine();
  engine::Routine FallRoutine();
  void OnCameOut();
  engine::Ref<KaijuAnimationManager> kaijuAnimManager;
  engine::Ref<BossBar> healthBar;
  engine::Ref<UnitModel> unitModel;
  engine::Connection cameOutConnection;
  Health healthState;
  bool cameOut = false;
};

}  // namespace game
