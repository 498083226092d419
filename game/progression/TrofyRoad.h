#pragma once
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/GameEnums.h"
#include "game/progression/TrofySave.h"
#include "game/data/UnitTypes.h"

namespace game {

/// The trophy road on the preparation screen.  It owns the trophy record and
/// the list of unit types bought at least once, which the shop reads and
/// changes at every purchase.
class TrofyRoad : public Singleton<TrofyRoad> {
 public:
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
  void SetPurchasedUnit(UnitType type);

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
  // Seam: the road's points, slide and reward cards start here on the first frame.
  void StartRoad();

  TrofySave trofySave;
};

}  // namespace game
