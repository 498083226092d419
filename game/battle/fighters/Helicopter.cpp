#include "game/battle/fighters/Helicopter.h"

#include "engine/tween/Tweens.h"
#include "game/core/GameStateManager.h"

namespace game {

void Helicopter::Start() {
  RecordStartRotation();
  if (GameStateManager* state = stateManager.get()) {
    state->AttackStarted.Subscribe(*this, [this] { FlyUp(); });
    state->Victory.Subscribe(*this, [this] {
      if (fractionSide == FractionSide::Support) ChangeState(UnitState::Victory);
    });
    state->Fail.Subscribe(*this, [this] {
      if (fractionSide == FractionSide::Enemy) ChangeState(UnitState::Victory);
    });
  }
}

void Helicopter::FlyUp() {
  SetAgentDisabled(false);
  engine::Transform* mesh = meshTransform.get();
  if (!mesh) return;
  engine::Ref<engine::Transform> body(mesh);
  // Fixed once, from the height at the start: a body at 0.5 climbs to 3.5.
  float height = mesh->position().y + FLY_HEIGHT;
  engine::Tweens::To(
      [body] { return body ? body->position().y : 0.0f; },
      [body](float y) {
        // The tween can outlive the body, so each step checks it.
        if (!body) return;
        engine::Vector3 p = body->position();
        p.y = y;
        body->SetPosition(p);
      },
      height, FLY_UP_SECONDS)
      .SetTarget(*mesh);
}

}  // namespace game
