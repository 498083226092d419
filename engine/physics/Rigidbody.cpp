/*
 * Ties a component to the physics world. While `world_` is set, velocity and sleep calls go to the
 * simulated body; otherwise velocities are read from the component's own fields. Forces are not
 * applied here but summed into one pending force and one pending impulse.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(*this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this, true);
}

Vector3 Rigidbody::velocity() const { return world_ ? world_->BodyVelocity(*this, false) : velocity_; }

void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (world_) world_->SetBodyVelocity(*this, v, false);
}

Vector3 Rigidbody::angularVelocity() const { return world_ ? world_->BodyVelocity(*this, true) : angularVelocity_; }

void Rigidbody::SetAngularVelocity(Vector3 w) {
  angularVelocity_ = w;
  if (world_) world_->SetBodyVelocity(*this, w, true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // Forces given outside the world or while kinematic are dropped, not kept for later.
  if (!world_ || isKinematic) return;
  float m = PhysicsWorld::ClampMass(mass);
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Stored times the mass so it can share one sum with plain forces: mass 2 and acceleration 3
    // add a force of 6.
    case ForceMode::Acceleration: pendingForce_ += force * m; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingImpulse_ += force * m; break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  Vector3 centre = transform().position();
  float distance = Distance(centre, explosionPosition);
  float falloff = 1;
  // At distance 4 in a radius of 10 the push keeps 0.6 of its strength. A radius of 0 skips the
  // division.
  if (explosionRadius > 0) {
    if (distance >= explosionRadius) return;
    falloff = 1 - distance / explosionRadius;
  }
  Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
  Vector3 direction = Normalized(centre - from);
  // With the body exactly on the lowered centre there is no direction away from it.
  if (direction == Vector3Zero()) direction = Up();
  AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(Vector3 position) { transform().SetPosition(position); }

void Rigidbody::MoveRotation(Quaternion rotation) { transform().SetRotation(rotation); }

void Rigidbody::Sleep() {
  if (world_) world_->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
  if (world_) world_->SetBodySleeping(*this, false);
}

bool Rigidbody::IsSleeping() const { return world_ && world_->BodySleeping(*this); }

}  // namespace engine
