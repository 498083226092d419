#include "game/scenes/Templates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Text.h"
#include "game/scenes/BattleTemplates.h"
#include "game/scenes/UnitTemplates.h"
#include "game/scenes/BossTemplates.h"
#include "game/data/BattleContent.h"
#include "game/data/Content.h"
#include "game/data/VehicleContent.h"
#include "game/board/UnitGroup.h"
#include "game/core/Level.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/scenes/ProgressionUi.h"
#include "game/scenes/LayoutTemplates.h"
#include "game/battle/level/BattlefieldNavigation.h"
#include "game/ui/UiBuild.h"
#include "game/services/AdsManager.h"
#include "game/services/TermsAndPrivacyPolicyFlow.h"
#include "game/ui/UIPopupMessage.h"
#include "game/ui/UIShowHideElement.h"
#include "game/scenes/VehicleTemplates.h"

namespace game {

namespace {
void RegisterLevel(const LevelTemplateInfo& info, const GameContent& content, int edgeLayer) {
  const std::shared_ptr<const BossContent> bosses = content.bosses;
  LevelLayoutInfo layout = content.battle->LayoutFor(info);
  // The bonus level holds its monster and targets, no enemy groups.
  if (info.values.levelType == LevelType::BONUS_KAIJU && bosses) layout.enemySpawns.clear();
  const std::size_t crowd = LevelCrowdCapacity(content.board, content.units, layout);
  engine::Templates::Register(info.name, [info, layout, bosses, edgeLayer, crowd] {
    auto root = std::make_unique<engine::GameObject>(info.name);
    root->AddComponent<Level>().Set(info.values);
    FillLevelTemplate(*root, layout, edgeLayer, crowd);
    if (bosses) FillBossLevel(*root, info.values.levelType, *bosses);
    return root;
  });
}

// A toast near the top of the screen that pops in by scale.
std::unique_ptr<engine::GameObject> BuildToast() {
  auto root = ui::CreateDetached("Toast", ui::Centered({800, 140}, {0, 600}));
  auto& she = root->AddComponent<UIShowHideElement>();
  she.bScale = true;
  she.HiddenScale = {0, 0, 0};
  she.ShownScale = {1, 1, 1};
  // Made hidden, so the first show scales in like every later one.
  root->transform().SetLocalScale(she.HiddenScale);
  auto& label = ui::CreateChild(*root, "Description", ui::Stretch()).AddComponent<engine::Text>();
  auto& toast = root->AddComponent<UIPopupMessage>();
  toast.Description = &label;
  toast.SHE = &she;
  return root;
}
// The services layer's terms panel: full screen, over the rest of its canvas.
std::unique_ptr<engine::GameObject> BuildTermsPanel(const std::string& privacyLink) {
  auto root = ui::CreateDetached(UITermsPanel::TEMPLATE, ui::Stretch());
  root->AddComponent<engine::Image>();
  auto& accept = ui::CreateButton(*root, "TermsAcceptButton", ui::Centered({600, 160}, {0, -300}), "Accept");
  auto& privacy = ui::CreateButton(*root, "PrivacyButton", ui::Centered({600, 120}, {0, 200}), "Privacy");
  auto& terms = ui::CreateButton(*root, "TermsButton", ui::Centered({600, 120}, {0, 40}), "Terms");
  auto& panel = root->AddComponent<UITermsPanel>();
  panel.AcceptButton = &accept;
  panel.PrivacyButton = &privacy;
  panel.TermsButton = &terms;
  panel.PrivacyLink = privacyLink;
  return root;
}
}  // namespace

void RegisterTemplates(const GameContent& content) {
  engine::Resources::Register<QuillfenCustomSettings>(AdsManager::SETTINGS_FILE_NAME, content.servicesSettings);
  engine::Templates::Register(UITermsPanel::TEMPLATE,
                              [link = content.links.privacyPolicy] { return BuildTermsPanel(link); });
  const BattleContent& battle = *content.battle;
  // The levels' edges stop the player's vehicle: they stand on the layer its ray looks for.
  const int edgeLayer = content.vehicle ? content.vehicle->obstacleLayer : VehicleContent{}.obstacleLayer;
  for (const auto& level : content.levels) RegisterLevel(level, content, edgeLayer);
  for (const auto& level : content.bonusLevels) RegisterLevel(level, content, edgeLayer);
  if (content.bosses) RegisterBossTemplates(*content.bosses);
  engine::Templates::Register(ui::TOAST_TEMPLATE, BuildToast);
  RegisterLayoutTemplates(content);
  for (const auto& clip : content.clips) engine::AudioClip::Register(clip.name, clip.length);
  UnitTemplateHooks hooks = MakeBattleHooks(battle, content.sounds);
  hooks.squad = ui::AddSquadStars;
  RegisterUnitTemplates(content.units, hooks);
  engine::Templates::Register(SPAWN_FX_TEMPLATE, [fx = content.board.spawnFx] {
    return BuildPooledEffect(SPAWN_FX_TEMPLATE, fx.pool, fx.duration);
  });
  ui::RegisterProgressionTemplates();
  RegisterBattleTemplates(battle);
  // The player's vehicle squad holds no units of its own: the vehicle fights for it.
  const float range = content.vehicle ? static_cast<float>(content.vehicle->unitData.attackDistance) : 0;
  RegisterVehicleTemplates(content, [range](engine::GameObject& squad, engine::GameObject& vehicle) {
    ui::AddPlayerCrown(squad);
    ui::AddAttackRing(vehicle, range);
  });
  if (!content.units.playerSquad.empty() && !engine::Templates::Has(content.units.playerSquad))
    engine::Templates::Register(content.units.playerSquad, [name = content.units.playerSquad] {
      auto root = std::make_unique<engine::GameObject>(name);
      auto& group = root->AddComponent<UnitGroup>();
      group.unitType = UnitType::Player;
      group.isPlayer = true;
      ui::AddPlayerCrown(*root);
      return root;
    });
}

}  // namespace game
