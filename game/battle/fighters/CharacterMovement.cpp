#include "game/battle/fighters/CharacterMovement.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "game/battle/fighters/Model.h"

namespace game {

void CharacterMovement::Awake() {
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
  // Empty when Start never ran, and then there is nothing to unregister.
  if (PauseManager* p = pauseManager.get()) p->UnRegister(*this);
}

void CharacterMovement::Move(engine::Vector3 nearestEnemy) {
  if (isPaused) return;
  engine::NavMeshAgent* a = agent.get();
  // Off the mesh the agent cannot plan; the navigation world has said so once.
  if (!a || !a->isOnNavMesh()) return;
  a->isStopped = false;
  engine::Transform* t = target.get();
  a->SetDestination(t ? t->position() : nearestEnemy);
}

void CharacterMovement::StopMove() {
  if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
}

void CharacterMovement::DisableAgent(bool flag) {
  if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(!flag);
}

}  // namespace game
