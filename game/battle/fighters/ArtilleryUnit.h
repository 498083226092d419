#pragma once
#include "engine/core/Component.h"
#include "game/data/GameEnums.h"

namespace game {

class AnimationManager;
class RagdollController;
class StickmanMaterialSwapper;

/// The gunner figure of an artillery piece: plays its piece's state and
/// falls with it.
class ArtilleryUnit : public engine::Component {
 public:
  /// The last state handed to it.
  UnitState currentState = UnitState::Prepare;

  /// Records the state and plays its clip (nothing for Prepare).
  void UpdateState(UnitState newState);
  /// Ragdoll on (no push), animator off, dead material.
  void Die();

 protected:
  void Awake() override;

 private:
  engine::Ref<AnimationManager> animationManager;
  engine::Ref<RagdollController> ragdollController;
  engine::Ref<StickmanMaterialSwapper> materialSwapper;
};

}  // namespace game
