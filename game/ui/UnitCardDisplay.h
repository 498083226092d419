#pragma once
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameEnums.h"
#include "game/data/UnitData.h"

namespace game {

class UnitGroup;
class WindowsManager;

/// The icons of one unit type by squad level (levels 1, 2, 3 and the gold rank).
struct UnitIcons {
  std::vector<std::string> sprites;
  std::string GetSprite(int index) const {
    return index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[index] : std::string();
  }
};

/// The unit card: a new unit type's figures, or a merged squad's.
class UnitCardDisplay : public engine::Component {
 public:
  std::vector<UnitIcons> unitIcons;  // by UnitType - 1
  std::string standardStar = "star";
  std::string goldStar = "star_gold";
  std::vector<engine::Ref<engine::Image>> stars;
  engine::Ref<engine::Image> unitIcon;
  engine::Ref<engine::Button> getButton;
  engine::Ref<engine::Text> unitNameText, healthText, damageText;

  void SetUI(UnitType unitType, const UnitData& unitData);
  void SubscribeSetUI(UnitType unitType, int level, engine::Event<int, int, UnitGroup&>& squadStats);
  void OnGetUnit();

 protected:
  void Awake() override;

 private:
  void ShowStars(int level);
  void ShowNameAndIcon(UnitType type, int iconIndex);
  engine::Ref<WindowsManager> windowsManager;
  engine::Connection statsConnection;
};

}  // namespace game
