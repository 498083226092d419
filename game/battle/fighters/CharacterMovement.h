#pragma once
#include "engine/core/Component.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/PauseManager.h"

namespace game {

class Model;

/// A unit's walk on the navigation mesh: toward its formation point when it
/// has one, else toward the nearest target its unit sees.  It follows the
/// pause registry: while paused, the agent keeps its last destination and
/// stop flag.
class CharacterMovement : public engine::Component, public IPauseHandler {
 public:
  engine::Transform* Target() const { return target.get(); }
  void SetTarget(engine::Transform* newTarget) { target = newTarget; }
  engine::NavMeshAgent* Agent() const { return agent.get(); }
  bool IsPaused() const { return isPaused; }

  /// One frame's walk; `nearestEnemy` is the target holder's answer this
  /// frame, the destination when there is no formation point.
  void Move(engine::Vector3 nearestEnemy);
  void StopMove();
  /// The agent is enabled exactly when `flag` is false.
  void DisableAgent(bool flag);
  void SetPause(bool paused) override { isPaused = paused; }

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<PauseManager> pauseManager;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Transform> target;
  engine::Ref<Model> model;
  bool isPaused = false;
};

}  // namespace game
