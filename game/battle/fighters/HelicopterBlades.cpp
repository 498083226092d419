#include "game/battle/fighters/HelicopterBlades.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "game/battle/fighters/YawRotation.h"

namespace game {

void HelicopterBlades::Update() {
  // Transform::Rotate about the up axis alone, without its general composition.
  engine::Transform& t = transform();
  t.SetLocalRotation(t.localRotation() * YawRotation(speed * engine::Time::deltaTime()));
}

}  // namespace game
