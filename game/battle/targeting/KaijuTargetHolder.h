#pragma once
#include "game/battle/targeting/UnitTargetHolder.h"

namespace game {

/// A holder that stretches tenfold when the Kaiju comes out (on top of the
/// base widening) and always measures the distance, bossAttack or not.
class KaijuTargetHolder : public UnitTargetHolder {
 protected:
  void Start() override;
  bool BossAttackSkipsDistance() const override { return false; }
};

}  // namespace game
