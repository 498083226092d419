#pragma once
// The one place that says which fighter kinds the player buys and merges, in
// what order, and where each sits in the tables built from content (the
// support list of units.json, the squad and unit templates, the icons).
// Rifleman comes first and Terminator last; Null and Player are never bought.
// A new kind goes into UnitType before Terminator's successor is named here.
#include <array>
#include <cstddef>
#include <optional>

#include "game/data/GameEnums.h"

namespace game::unit_types {

inline constexpr UnitType FIRST = UnitType::Rifleman;
inline constexpr UnitType LAST = UnitType::Terminator;
/// How many kinds can be bought.
inline constexpr int COUNT = static_cast<int>(LAST) - static_cast<int>(FIRST) + 1;

/// True for a kind the player can buy (and the board and the trophy road hold).
constexpr bool IsBuyable(UnitType type) {
  return static_cast<int>(type) >= static_cast<int>(FIRST) && static_cast<int>(type) <= static_cast<int>(LAST);
}
constexpr bool IsBuyable(int type) { return IsBuyable(static_cast<UnitType>(type)); }

/// The kind's place in the content tables; nullopt for a kind that is not bought.
constexpr std::optional<std::size_t> IndexOf(UnitType type) {
  if (!IsBuyable(type)) return std::nullopt;
  return static_cast<std::size_t>(static_cast<int>(type) - static_cast<int>(FIRST));
}
constexpr std::optional<std::size_t> IndexOf(int type) { return IndexOf(static_cast<UnitType>(type)); }

/// The place of a type in the registry's template tables, which run on past
/// the buyable kinds to the player's vehicle squad (Player; Null's place stays
/// empty); nullopt outside them.
constexpr std::optional<std::size_t> TableIndex(UnitType type) {
  const int t = static_cast<int>(type);
  if (t < static_cast<int>(FIRST) || t > static_cast<int>(UnitType::Player)) return std::nullopt;
  return static_cast<std::size_t>(t - static_cast<int>(FIRST));
}
constexpr std::optional<std::size_t> TableIndex(int type) { return TableIndex(static_cast<UnitType>(type)); }

/// The kind at that place in the content tables (index < COUNT).
constexpr UnitType AtIndex(std::size_t index) {
  return static_cast<UnitType>(static_cast<int>(FIRST) + static_cast<int>(index));
}

/// Every buyable kind in order.
constexpr std::array<UnitType, COUNT> All() {
  std::array<UnitType, COUNT> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = AtIndex(i);
  return all;
}

}  // namespace game::unit_types
