#pragma once
#include "engine/core/Component.h"
#include "game/battle/fighters/IUnitGroup.h"

namespace game {

/// Gives a unit of the player's squads the look of its squad's level, once,
/// at start.  The base shows nothing; its kinds pick a figure's model or a
/// vehicle's set of meshes.
class MeshManager : public engine::Component {
 public:
  engine::Ref<IUnitGroup> unitGroup;

  virtual void SetMeshOnLevel() {}

 protected:
  void Awake() override;
  void Start() override;
  /// The squad's level; 1 (logged) without a squad.
  int SquadLevel() const;
  /// `index` held to 0..count-1, logged when it was outside (a bad level from
  /// a save file or too few looks in the content); -1 when count is 0.
  int CheckedIndex(int index, int count, const char* what) const;
};

}  // namespace game
