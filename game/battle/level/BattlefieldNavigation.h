#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace game {

/// On a level: builds the battle's navigation mesh from the level's ground
/// when the level is created, so that the units can walk on it.
class BattlefieldNavigation : public engine::Component {
 public:
  // Template value: walkable boxes in the level's own frame.
  std::vector<engine::NavBox> ground;

 protected:
  void Awake() override;
};

}  // namespace game
