/*
 * Sets the world rotation from the parent's each frame; the parent is looked up once, in Start, so
 * later reparenting is not followed.
 */
#include "game/battle/fighters/IndependentMover.h"

#include "engine/core/Transform.h"

namespace game {

void IndependentMover::Start() { target = transform().parent(); }

void IndependentMover::Update() {
  engine::Transform* t = target.get();
  if (!t) return;
  engine::Quaternion q = t->rotation();
  transform().SetRotation(engine::Euler(q.x, -q.y, q.z));
}

}  // namespace game
