#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace game {

/// On a pooled particle effect: when its particle system stops, the effect
/// goes back to its pool.
class ParticleHandler : public engine::Component {
 public:
  // Set by the template: the pool it belongs to.
  std::string poolName;

 protected:
  void Awake() override;

 private:
  void OnStopped();
  engine::Ref<engine::ParticleSystem> particle;
};

}  // namespace game
