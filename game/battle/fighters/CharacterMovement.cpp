#include "game/battle/fighters/CharacterMovement.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/battle/fighters/Model.h"

namespace game {

void CharacterMovement::Awake() {
  targetHolder = GetComponentInChildren<ITargetHolder>();
  agent = GetComponent<engine::NavMeshAgent>();
  model = GetComponent<Model>();
  if (!agent)
    engine::Debug::LogError(
        engine::Format("CharacterMovement on '{0}': no NavMeshAgent on the object", gameObject().name()));
}

void CharacterMovement::Inject(engine::Container& c) { pauseManager = c.Resolve<PauseManager>(); }

void CharacterMovement::Start() {
  if (engine::NavMeshAgent* a = agent.get()) {
    if (Model* m = model.get()) a->speed = m->GetUnitData().moveSpeed;
    a->SetEnabled(false);
  }
  if (PauseManager* p = pauseManager.get()) p->Register(*this);
}

void CharacterMovement::OnDestroy() {
  if (PauseManager* p = pauseManager.get()) p->UnRegister(*this);
}

void CharacterMovement::Move() {
  if (isPaused) return;
  engine::NavMeshAgent* a = agent.get();
  // Off the mesh the agent cannot plan; the navigation world has said so once.
  if (!a || !a->isOnNavMesh()) return;
  a->isStopped = false;
  engine::Vector3 destination(0, 0, 0);
  if (engine::Transform* t = target.get())
    destination = t->position();
  else if (ITargetHolder* holder = targetHolder.get())
    destination = holder->GetNearestEnemy();
  a->SetDestination(destination);
}

void CharacterMovement::StopMove() {
  if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
}

void CharacterMovement::DisableAgent(bool flag) {
  if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(!flag);
}

}  // namespace game
