#pragma once
#include "engine/core/Component.h"
#include "engine/physics/TriggerListener.h"
#include "game/battle/level/EnemyGroup.h"

namespace game {

/// On an enemy group's wake-up volume (a trigger with its own kinematic
/// body, so that fighters without bodies are reported): passes each contact
/// to the group above it.
class EnemyGroupTrigger : public engine::Component, public engine::TriggerListener {
 public:
  void OnTriggerEnter(engine::Collider& other) override {
    if (EnemyGroup* g = group.get()) g->OnTriggerEnter(other);
  }

 protected:
  void Awake() override { group = gameObject().GetComponentInParent<EnemyGroup>(); }

 private:
  engine::Ref<EnemyGroup> group;
};

}  // namespace game
