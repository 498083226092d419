/*
 * Scales the turn by frame time: at speed 1000, a 0.02 s frame turns 20 degrees.
 */
#include "game/battle/fighters/HelicopterBlades.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

void HelicopterBlades::Update() { transform().Rotate({0, speed * engine::Time::deltaTime(), 0}); }

}  // namespace game
