#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/battle/death/VehiclePart.h"

namespace game {

/// The wreck parts of a vehicle, collected at creation; they explode once.
class VehiclePartManager : public engine::Component {
 public:
  void ExplodeParts();
  bool IsExploded() const { return isExplode; }
  const std::vector<engine::Ref<VehiclePart>>& Parts() const { return vehicleParts; }

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<VehiclePart>> vehicleParts;
  bool isExplode = false;
};

}  // namespace game
