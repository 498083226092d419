#pragma once
#include <string>

#include "engine/core/Enum.h"
#include "engine/render/Material.h"
#include "game/data/GameEnums.h"

namespace game {

SF_ENUM(SkinBuyVariants, Gold = 0, ADS = 1)

/// One skin of the player's vehicle (content: progression.json).
struct SkinSO {
  SkinBuyVariants skinBuyVariants = SkinBuyVariants::Gold;
  engine::Material skinMaterial;
  std::string skinSprite;
  int prise = 0;  // dollars; shown also for video skins
  int id = 0;     // index in the shop's skin and card lists
  /// The card's state before any save.
  ShopButtonState authoredState = ShopButtonState::OnSale;
};

}  // namespace game
