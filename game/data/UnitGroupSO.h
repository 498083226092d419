#pragma once
#include <string>

#include "game/data/UnitData.h"

namespace game {

/// A squad template to create, and the level the created squad starts at.
/// Templates are shared builders, so the level travels with the name instead
/// of being written into the template.
struct SquadTemplate {
  std::string name;
  int level = 1;
  bool operator==(const SquadTemplate&) const = default;
};

/// A squad template with its level range, kept as a configuration object.
struct UnitGroupSO {
  int level = 1;
  int maxLevel = MAX_SQUAD_LEVEL;
  int defaultSize = 1;
  /// The squad template's name.
  std::string unitPrefab;

  SquadTemplate GetUnitGroup(int newLevel) {
    level = newLevel;
    return {unitPrefab, level};
  }
  SquadTemplate GetUnitGroup() const { return {unitPrefab, level}; }
};

}  // namespace game
