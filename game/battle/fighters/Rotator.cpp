/*
 * Turns by axis times speed times frame time, so a longer axis turns faster.
 */
#include "game/battle/fighters/Rotator.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

void Rotator::Update() { transform().Rotate(axis * speed * engine::Time::deltaTime()); }

}  // namespace game
