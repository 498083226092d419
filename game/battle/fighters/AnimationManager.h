#pragma once
#include <string_view>

#include "engine/anim/AnimationEventTarget.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace game {

/// A fighter's animation wrapper: cross-fades once into each state it is
/// asked for, and turns the attack clip's "Shoot" events into ShootProjectile,
/// which the fighter's gun listens to.
class AnimationManager : public engine::Component, public engine::AnimationEventTarget {
 public:
  static inline const int IDLE_HASH = engine::Animator::StringToHash("Idle");
  static inline const int WALK_HASH = engine::Animator::StringToHash("Walk");
  static inline const int ATTACK_HASH = engine::Animator::StringToHash("Distance Attack");
  static inline const int VICTORY_HASH = engine::Animator::StringToHash("Victory");
  static inline const int ATTACK_SPEED_HASH = engine::Animator::StringToHash("attackSpeed");
  static constexpr float TRANSITION = 0.3f;

  /// The state last cross-faded to; 0 before the first.
  int previousAnimHash = 0;
  engine::Event<> ShootProjectile;

  engine::Animator* GetAnimator() const { return animator.get(); }
  /// Cross-fades to the state unless it is the one asked for last, so each
  /// state's clip starts once and keeps playing.
  virtual void SetAnimation(int hash);
  /// No more animation, so no more shots.
  void DisableAnimator();
  /// Called by the attack clip's event.
  void Shoot();

  bool OnAnimationEvent(std::string_view function, const engine::AnimationEvent& event) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Animator> animator;
};

}  // namespace game
