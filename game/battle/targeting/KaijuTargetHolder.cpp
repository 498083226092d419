/*
 * Subscribes the range widening to the Kaiju's reveal after the base start; without a Kaiju
 * nothing is subscribed.
 */
#include "game/battle/targeting/KaijuTargetHolder.h"

namespace game {

void KaijuTargetHolder::Start() {
  UnitTargetHolder::Start();
  if (IBoss* k = kaiju.get()) k->Revealed().Subscribe(*this, [this](IAlive& b) { IncreaseColliderSize(b); });
}

}  // namespace game
