#pragma once
#include <string>

#include "engine/core/Component.h"

namespace game {

class UnitGroup;

/// Beside a squad: gives each unit the squad holds at its start a formation
/// point of its own, a plain copy of the point template made at the handler
/// and kept below it, in place of the squad's fixed points.
class RandomPositionHandler : public engine::Component {
 public:
  // Set by the template: the name of a template with a UnitPosition.
  std::string positionTemplate;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<UnitGroup> unitGroup;
};

}  // namespace game
