#pragma once
// Builds the screens around the battle: the HUD counters, the trophy road,
// the skin shop and the reward offers, into the game scene's windows.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace game {

struct GameContent;
class SkinPageManager;
class TrofyRoad;

namespace ui {

/// The counters and the level strip of the preparation window.
void BuildPreparationHud(engine::GameObject& prepare);
/// The counters of the upgrade window.
void BuildUpgradeHud(engine::GameObject& upgrade);
/// The crosshair and the gold-vehicle windows of the battle window.
void BuildBattleHud(engine::GameObject& game);
/// The level's earnings and the reward multiplier of the complete window;
/// `next` is its next-level button, which declines the multiplier.
void BuildCompleteOffers(engine::GameObject& complete, engine::Button& next);
/// The bonus-level window's offer.
void BuildBonusLevelOffer(engine::GameObject& panel);
/// The upgrade window's two tab pages, each to hold its own content.
struct UpgradePages {
  engine::GameObject& upgrade;
  engine::GameObject& skins;
};
/// The tab pages of the upgrade window and their tab buttons, built over the
/// pages; what is built on the window after them stays above both pages.
UpgradePages BuildUpgradePages(engine::GameObject& upgrade);
/// The skin shop, on the skin page.
SkinPageManager& BuildSkinShop(engine::GameObject& skinPage, const GameContent& content);
/// The trophy road and its cards on the preparation window; `mainButtons`
/// are switched off while it slides.
TrofyRoad& BuildTrofyRoad(engine::GameObject& prepare, const GameContent& content,
                          const std::vector<engine::Button*>& mainButtons);

/// The trophy road's reward icons and the squads' stars.
void RegisterProgressionTemplates();
/// Adds the stars over a board squad to its template.
void AddSquadStars(engine::GameObject& squad);
/// Adds the crown over the player's slot to the player's squad template.
void AddPlayerCrown(engine::GameObject& squad);
/// Adds the attack ring of `radius` on the ground under the player's vehicle.
void AddAttackRing(engine::GameObject& vehicle, float radius);

}  // namespace ui
}  // namespace game
