#include "game/ui/UnitCardDisplay.h"

#include <algorithm>

#include "engine/log/Format.h"

#include "game/core/WindowsManager.h"
#include "game/data/UnitTypes.h"

namespace game {

void UnitCardDisplay::Awake() {
  windowsManager = GetComponentInParent<WindowsManager>();
  if (WindowsManager* windows = windowsManager.get()) {
    windows->CardUpgradeShown.Subscribe(*this, &UnitCardDisplay::SubscribeSetUI);
    windows->CardFirstSpawnShown.Subscribe(*this, &UnitCardDisplay::SetUI);
  }
  if (getButton) getButton->onClick.Subscribe(*this, [this] { OnGetUnit(); });
}

void UnitCardDisplay::ShowNameAndIcon(UnitType type, int iconIndex) {
  if (unitNameText) unitNameText->text = std::string(engine::EnumName(type));
  auto t = unit_types::IndexOf(type);
  // A type without an index or an icon set keeps the previous icon.
  if (unitIcon && t && *t < unitIcons.size()) unitIcon->sprite = unitIcons[*t].GetSprite(iconIndex);
}

void UnitCardDisplay::SetUI(UnitType unitType, const UnitData& unitData) {
  if (healthText) healthText->text = engine::Format("{0}", unitData.healthPoints);
  if (damageText) damageText->text = engine::Format("{0}", unitData.damagePoints);
  ShowNameAndIcon(unitType, 0);
  ShowStars(1);
}

void UnitCardDisplay::SubscribeSetUI(UnitType unitType, int level, engine::Event<int, int, UnitGroup&>& squadStats) {
  statsConnection.Disconnect();
  engine::Ref<UnitCardDisplay> self(this);
  statsConnection = squadStats.Subscribe(*this, [self](int health, int damage, UnitGroup&) {
    if (!self) return;
    self->statsConnection.Disconnect();
    if (self->healthText) self->healthText->text = engine::Format("{0}", health);
    if (self->damageText) self->damageText->text = engine::Format("{0}", damage);
  });
  ShowNameAndIcon(unitType, std::min(level - 1, 3));
  ShowStars(level);
}

void UnitCardDisplay::ShowStars(int level) {
  for (auto& s : stars)
    if (s) s->SetEnabled(false);
  // Above level 3 the count starts again in gold: level 3 gives three standard stars, level 5 two
  // gold ones.
  int count = level > 3 ? level - 3 : std::max(level, 0);
  const std::string& sprite = level > 3 ? goldStar : standardStar;
  for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) {
      stars[i]->sprite = sprite;
      stars[i]->SetEnabled(true);
    }
}

void UnitCardDisplay::OnGetUnit() {
  if (windowsManager) windowsManager->SwapWindow(WindowType::PrepareToBattle);
}

}  // namespace game
