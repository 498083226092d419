/*
 * Ties a component to the crowd of the current engine: enabling adds it to the NavigationWorld,
 * disabling or destroying removes it, and the calls in between pass through world_. The world sets
 * world_ and crowdIndex_; a null world_ means the agent belongs to no world, a negative index that
 * it stands off the mesh.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

// Remove clears world_, so after an OnDisable this does nothing.
NavMeshAgent::~NavMeshAgent() {
  if (world_) world_->Remove(*this);
}

void NavMeshAgent::OnEnable() {
  if (NavigationWorld* w = NavigationWorld::Current()) w->Add(*this);
}

void NavMeshAgent::OnDisable() {
  if (world_) world_->Remove(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!world_ || crowdIndex_ < 0) {
    Debug::LogError(Format("NavMeshAgent on '{0}': SetDestination needs an enabled agent on the navigation mesh",
                           gameObject().name()));
    return false;
  }
  return world_->SetDestination(*this, target);
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : nextPosition(); }

void NavMeshAgent::ResetPath() {
  if (world_)
    world_->ResetPath(*this);
  else
    hasDestination_ = false;
}

float NavMeshAgent::remainingDistance() const { return world_ ? world_->RemainingDistance(*this) : FLOAT_INFINITY; }

bool NavMeshAgent::hasPath() const { return world_ && world_->HasPath(*this); }

bool NavMeshAgent::pathPending() const { return world_ && world_->PathPending(*this); }

Vector3 NavMeshAgent::velocity() const { return world_ ? world_->AgentVector(*this, 1) : Vector3Zero(); }

Vector3 NavMeshAgent::desiredVelocity() const { return world_ ? world_->AgentVector(*this, 2) : Vector3Zero(); }

Vector3 NavMeshAgent::nextPosition() const {
  // The transform stands in for an agent off the mesh, since AgentVector would give zero for it.
  return world_ && crowdIndex_ >= 0 ? world_->AgentVector(*this, 0) : transform().position();
}

void NavMeshAgent::Move(Vector3 offset) {
  if (!world_ || crowdIndex_ < 0) {
    Debug::LogError(
        Format("NavMeshAgent on '{0}': Move needs an enabled agent on the navigation mesh", gameObject().name()));
    return;
  }
  world_->Move(*this, offset);
}

// Needs no place in the crowd, unlike Move: this can bring an agent that is off the mesh onto it.
bool NavMeshAgent::Warp(Vector3 position) { return world_ && world_->Warp(*this, position); }

}  // namespace engine
