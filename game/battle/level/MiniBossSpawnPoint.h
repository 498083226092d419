#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

/// Switches the level's mini-boss tank on at its start.
class MiniBossSpawnPoint : public engine::Component {
 public:
  // Set by the template: the mini-boss's scene object.
  engine::Ref<engine::GameObject> miniBoss;

 protected:
  void Start() override {
    if (engine::GameObject* boss = miniBoss.get()) boss->SetActive(true);
  }
};

}  // namespace game
