#pragma once
#include "game/battle/targeting/UnitTargetHolder.h"

namespace game {

/// The holder of the camp's own fighters: when the camp above it is shown,
/// its range and trigger stretch tenfold (on top of the base widening).
class CampTargetHolder : public UnitTargetHolder {
 public:
  IBoss* EnemyCamp() const { return enemyCamp.get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<IBoss> enemyCamp;
};

}  // namespace game
