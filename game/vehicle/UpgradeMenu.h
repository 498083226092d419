#pragma once
#include <string>

#include "engine/event/Event.h"
#include "engine/time/Routine.h"
#include "game/core/Singleton.h"
#include "game/data/EconomicSO.h"
#include "game/data/GameEnums.h"
#include "game/data/UpgradeRecords.h"

namespace game {

class MoneyWallet;
class UpgradeTierPanel;

/// Owns the vehicle's two upgrade bars and its tier: loads the three records
/// 0.5 s of game time after start and announces them, applies purchases and
/// the tier upgrade, and saves all three at every change.
class UpgradeMenu : public Singleton<UpgradeMenu> {
 public:
  // Editor values.
  std::string tierSaveKey = "Player_Tier";
  engine::Ref<UpgradeTierPanel> tierButton;
  UpgradeSO healthSO;
  UpgradeSO damageSO;
  EconomicSO economicSO;
  /// The tier from which IsMaxTier holds.
  static constexpr int MAX_TIER_FROM = 6;
  static constexpr double LOAD_DELAY = 0.5;

  /// (type, pointToTier, IsMaxTier)
  engine::Event<UpgradeType, int, bool> StatsUpgraded;
  /// (type, upgradesCount)
  engine::Event<UpgradeType, int> UpgradeCountChanged;
  engine::Event<int> TierUpgraded;

  /// One purchase on that bar, unpaid (the bar pays).  False, with nothing
  /// changed, raised or saved, when the bar is full or the type unknown.
  bool TryUpgradeStats(UpgradeType type);
  /// The tier panel's button: pays the damage bar's price in gems.
  void UpgradeTier();
  /// Announces both bars again for listeners that join late.
  void GetStats();
  int CheckPrise(UpgradeType type) const;
  UpgradeStats HealthStats() const { return healthStats; }
  UpgradeStats DamageStats() const { return damageStats; }
  Tier TierStats() const { return tierStats; }
  bool IsMaxTier() const { return tierStats.tier >= MAX_TIER_FROM; }
  bool Loaded() const { return loaded; }

  /// The upgrade step on a record: false when the record was full.  Returns
  /// whether the bar just filled a third.
  static bool UpgradeStep(UpgradeStats& stats, int maxUpgradePrise, bool& reachedThird);
  /// A record as read from disk, with values no purchase can give put right
  /// (logged): a missing or non-positive price reads as the start price.
  static UpgradeStats Sanitised(UpgradeStats stats, const UpgradeSO& so);

  void Inject(engine::Container& c) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Load();
  void LoadRecords();
  UpgradeStats* Stats(UpgradeType type);
  void SaveAll() const;
  void CheckTierPanel();

  UpgradeStats healthStats;
  UpgradeStats damageStats;
  Tier tierStats;
  bool loaded = false;
  engine::Ref<MoneyWallet> moneyWallet;
};

}  // namespace game
