#pragma once
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/UnitUnlocks.h"
#include "game/core/Singleton.h"
#include "game/data/EconomicSO.h"
#include "game/data/GameEnums.h"
#include "game/progression/TrofyRoadUi.h"
#include "game/progression/TrofySave.h"
#include "game/data/UnitTypes.h"

namespace game {

class LevelManager;
class MoneyWallet;
class SkinPageManager;
class WindowsManager;

/// The trophy road on the preparation screen.  It owns the trophy record and
/// the list of unit types bought at least once, which the shop reads and
/// changes at every purchase.  At the first visit of a level it slides one
/// point on and grants the reward of the point that reaches the front: the
/// next unit type on monster levels, a skin on every n-th level while skins
/// are on sale, gems otherwise.
class TrofyRoad : public Singleton<TrofyRoad, UnitUnlocks>, public UnitUnlocks {
 public:
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float DARK_BACKGROUND = 0.75f;

  // Editor values of the road itself.
  std::string unitRewardPanel = "UnitTrofyPanel";  // icon templates
  std::string skinRewardPanel = "SkinTrofyPanel";
  std::string gemsRewardPanel = "GemTrofyPanel";
  std::vector<engine::Ref<TrofyPoint>> trofyPoints;  // front first; at least two
  engine::Ref<UnitTrofyCard> unitRewardCard;
  engine::Ref<SkinTrofyCard> skinRewardCard;
  engine::Ref<GemTrofyCard> gemRewardCard;
  std::vector<std::string> unitSprites;  // index t - 1 for type t
  engine::Ref<engine::Button> getGemButton;
  engine::Ref<engine::Button> unitGemButton;
  engine::Ref<engine::Image> bgImage;
  engine::Ref<engine::Image> rewardPlace;
  std::vector<engine::Ref<engine::Button>> mainButtons;  // off during a slide
  EconomicSO economicSO;
  bool isTest = false;  // the road works with testLevel in place of the level
  int testLevel = 1;

  /// True when the road is at rest, false when a slide begins.
  engine::Event<bool> TrofyRoadEnded;

  /// The gem reward of a level, capped by the economy.
  int GemReward(int level) const;
  /// The gem reward before the cap.
  static int GemRewardUncapped(int level);
  /// Starts the slide unless one is running.
  void StartSlide();
  bool IsSliding() const { return sliding; }

  static constexpr const char* PURCHASED_UNITS_KEY = "PurchasedUnits";
  static constexpr int BUYABLE_UNIT_COUNT = unit_types::COUNT;

  // Set by the template that builds the object.
  std::string saveKey = "TrofySave";               // the record's file name
  UnitType startMaxUnit = UnitType::Rifleman;      // highest unlocked type on a first start
  /// The entry at a type's unit_types::IndexOf holds the type once it was bought;
  /// any other value means not yet.
  std::vector<UnitType> purchasedUnits = std::vector<UnitType>(BUYABLE_UNIT_COUNT, UnitType::Null);

  /// A copy of the live record.
  TrofySave GetTrofySave() const { return trofySave; }
  /// Every unit type is unlocked.
  bool IsMaxUnitOpened() const { return trofySave.currentUnit == unit_types::LAST; }
  bool CheckUnitIsPurchased(UnitType type) const;
  /// Called after every purchase with the bought squad's type: the first
  /// purchase of a type is recorded, saved and shown on the unit card.
  void SetPurchasedUnit(UnitType type) override;
  UnitType HighestOpenedUnit() const override { return trofySave.currentUnit; }
  std::optional<UnitType> UnitWaitingForPurchase() const override;

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Load();
  void LoadPurchaisedUnits();
  void Save();
  void SavePurchaisedUnits();
  void GrowPurchasedUnits();
  TrofySave Defaults() const;
  // Seam: WindowsManager::SwapWindowToCardFirstSpawn(UnitCard, type, unit data) joins here with the unit card.
  void OpenUnitCardFirstSpawn(UnitType type);
  void StartRoad();
  engine::Routine MovingCooldown();
  void ShowRewardCard(TrofyType type);
  void SetMainButtons(bool on);
  void BackToPreparation();
  int RoadLevel() const;

  engine::Ref<LevelManager> levelManager;
  engine::Ref<WindowsManager> windowsManager;
  engine::Ref<SkinPageManager> skinPageManager;
  engine::Ref<MoneyWallet> moneyWallet;
  TrofySave trofySave;
  bool sliding = false;
  int startLevel = 1;  // the road's level at its start
};

}  // namespace game
