#include "game/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/time/Time.h"

namespace game {

engine::Vector3 VirtualCamera::Position() const {
  if (const engine::Transform* f = follow.get()) return f->position() + followOffset;
  return transform().position();
}

engine::Quaternion VirtualCamera::Rotation() const {
  if (const engine::Transform* l = lookAt.get()) {
    engine::Vector3 d = l->position() + trackedObjectOffset - Position();
    // A target practically at the camera's own position gives no direction, so the placed rotation
    // is used.
    if (engine::SqrMagnitude(d) > 1e-8f) return engine::LookRotation(d);
  }
  return transform().rotation();
}

engine::Vector3 VirtualCamera::Noise(double time) const {
  if (amplitudeGain == 0 || frequencyGain == 0) return {0, 0, 0};
  const double w = time * frequencyGain * 25.0;
  const float a = amplitudeGain * 0.15f;
  return {a * static_cast<float>(std::sin(w)), a * static_cast<float>(std::sin(w * 1.3 + 1.0)), 0};
}

void CameraBrain::LateUpdate() { Apply(engine::Time::deltaTime()); }

void CameraBrain::Apply(float deltaTime) {
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras)
    if (VirtualCamera* c = ref.get(); c && c->isActiveAndEnabled() && (!best || c->priority > best->priority)) best = c;
  engine::Transform& t = transform();
  if (!best) return;
  if (best != live.get()) {
    const bool first = !live;
    live = best;
    fromPosition = t.position();
    fromRotation = t.rotation();
    blendLeft = first ? 0 : blendTime;
  }
  engine::Quaternion goalRotation = best->Rotation();
  engine::Vector3 goal = best->Position() + goalRotation * best->Noise(engine::Time::time());
  if (blendLeft > 0 && blendTime > 0) {
    blendLeft = std::max(0.0f, blendLeft - deltaTime);
    float k = 1 - blendLeft / blendTime;
    k = k * k * (3 - 2 * k);  // ease in and out
    goal = engine::Lerp(fromPosition, goal, k);
    goalRotation = engine::Slerp(fromRotation, goalRotation, k);
  }
  t.SetPosition(goal);
  t.SetRotation(goalRotation);
  if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = best->fieldOfView;
}

}  // namespace game
