#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class UnitGroup;

/// Next to a squad: gives each unit the squad holds at its start a formation
/// point of its own, a plain copy of the point template made here.
class RandomPositionHandler : public engine::Component {
 public:
  // Set by the template: a template with a UnitPosition.
  std::string positionTemplate;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<UnitGroup> unitGroup;
};

}  // namespace game
