#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

/// A camera pose the main camera can take: it stands at its follow target
/// plus its body offset (or where it is placed), looks at its look-at target
/// plus the tracked-object offset (or along its own rotation), and shakes by
/// its noise gains.  The live one is the one with the highest priority.
class VirtualCamera : public engine::Component {
 public:
  int priority = 0;
  engine::Ref<engine::Transform> follow;
  engine::Ref<engine::Transform> lookAt;
  /// Body stage: offset from the follow target.
  engine::Vector3 followOffset{0, 0, 0};
  /// Aim stage: offset of the point looked at.
  engine::Vector3 trackedObjectOffset{0, 0, 0};
  /// Noise stage.
  float amplitudeGain = 0;
  float frequencyGain = 0;
  float fieldOfView = 50;

  engine::Vector3 Position() const;
  engine::Quaternion Rotation() const;
  /// The shake's offset at `time` (seconds): zero without gains.
  engine::Vector3 Noise(double time) const;
};

/// On the main camera: takes the pose of the live virtual camera, blending
/// from the last pose over blendTime whenever the live camera changes.
class CameraBrain : public engine::Component {
 public:
  float blendTime = 0.6f;
  /// The cameras it chooses from (the earliest of equal priority wins).
  std::vector<engine::Ref<VirtualCamera>> cameras;

  VirtualCamera* LiveCamera() const { return live.get(); }
  bool Blending() const { return blendLeft > 0; }
  /// Puts the main camera where the live camera is now (also at once).
  void Apply(float deltaTime);

 protected:
  void LateUpdate() override;

 private:
  engine::Ref<VirtualCamera> live;
  engine::Vector3 fromPosition{0, 0, 0};
  engine::Quaternion fromRotation = engine::QuaternionIdentity();
  float blendLeft = 0;
};

}  // namespace game
